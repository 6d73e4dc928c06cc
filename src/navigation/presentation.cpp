// Running a presentation: read its list, navigate it, and remember where the
// viewer stopped.
#include "navigation/presentation.h"

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "navigation/resume.h"
#include "navigation/screen_list.h"
#include "platform/platform.h"

namespace talpa {

void RunPresentation(NavigationSession& s, std::string_view list_file_name) {
  s.display.AutoDemo = false;
  if (!ReadScreenList(s, list_file_name)) return;
  s.nav.CurrentScreen = 1;
  s.nav.MenuChoice = menu_item::kNext;
  try {
    NavigationLoop(s);
  } catch (const RunEnd&) {
    // A closed window or a stop signal ends the run as Quit does: the place
    // is kept for Res. The program's own exit keeps the file as it was.
    if (EndRequestedFromOutside(s.platform)) WriteResumeFile(s);
    throw;
  }
  // A resume file that cannot be written is skipped without a message.
  WriteResumeFile(s);
}

}  // namespace talpa

// Running a presentation: read its list, navigate it, and remember where the
// viewer stopped.
#include "navigation/presentation.h"

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "navigation/resume.h"
#include "navigation/screen_list.h"

namespace talpa {

void RunPresentation(NavigationSession& s, std::string_view list_file_name) {
  s.display.AutoDemo = false;
  s.nav.list_file = std::string(list_file_name);
  if (!ReadScreenList(s, list_file_name)) return;
  s.nav.CurrentScreen = 1;
  s.nav.MenuChoice = menu_item::kNext;
  NavigationLoop(s);
  // A resume file that cannot be written is skipped without a message.
  WriteResumeFile(s);
}

}  // namespace talpa

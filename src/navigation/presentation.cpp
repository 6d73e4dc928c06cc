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
  s.nav.list_file = std::string(list_file_name);
  if (!ReadScreenList(s, list_file_name)) return;
  // --start: as if the viewer had gone there with Goto.
  const std::string& start = s.platform.options.start;
  const int first = FindStartScreen(s.nav.ScreenList, s.nav.ScreenCount, start);
  if (first == 0) {
    PrintWarning("--start " + start + ": " + std::string(list_file_name) +
                 " names no such screen; beginning at the first");
  }
  s.nav.CurrentScreen = 1;
  s.nav.MenuChoice = menu_item::kNext;
  NavigationLoop(s, static_cast<uint8_t>(first == 0 ? 1 : first));
  // A resume file that cannot be written is skipped without a message.
  WriteResumeFile(s);
}

}  // namespace talpa

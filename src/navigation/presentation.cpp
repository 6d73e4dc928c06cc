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
  const std::string& start = s.nav.start;
  const int first = FindStartScreen(s.nav.ScreenList, s.nav.ScreenCount, start);
  if (first == 0) {
    PrintWarning("--start " + start + ": " + std::string(list_file_name) +
                 " names no such screen; beginning at the first");
  }
  s.nav.CurrentScreen = 1;
  s.nav.MenuChoice = menu_item::kNext;
  try {
    NavigationLoop(s, static_cast<uint8_t>(first == 0 ? 1 : first));
  } catch (const RunEnd&) {
    // A closed window or a stop signal ends the run as Quit does: the place
    // is kept for Res. The program's own exit keeps the file as it was.
    if (EndRequestedFromOutside(s.platform)) {
      CloseWindowNow(s.platform);
      WriteResumeFile(s);
    }
    throw;
  }
  // Quit: the window goes at once; the resume file (its sync may wait on a
  // busy disk) is written behind it. One that cannot be written is skipped
  // without a message.
  CloseWindowNow(s.platform);
  WriteResumeFile(s);
}

}  // namespace talpa

// Goto: the author's goto screen, then a screen number typed on the status line.
#include <string>

#include "gfx/gfx.h"
#include "navigation/menu_commands.h"
#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "platform/platform.h"
#include "platform/presentation/dos_file.h"
#include "script/play_screen.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

constexpr uint8_t kBackspace = 8;

}  // namespace

void GotoScreen(NavigationSession& s) {
  NavigationState& nav = s.nav;
  GfxErase(s.gfx);
  s.script.reader.ScreenName = nav.GotoScreenName.view();
  {
    DosFile probe;
    if (probe.Open(s.platform, nav.GotoScreenName.view())) {
      probe.Close();
      PlayScreen(s, "");
    }
  }

  CappedString<5> number;
  const std::string prompt =
      s.display.NarrowScreen ? "Type number: " : "Type a number, then press [Enter]: ";
  FlushInput(s);
  ShowStatus(s, prompt);
  uint8_t c = 0;
  do {
    ShowStatus(s, prompt + number.str());
    // The keyboard is read directly: the mouse plays no part here.
    c = ReadKeyByte(s.platform);
    // The prompt stays up until the screen is played again.
    if (c == key::kEsc || c == 'Q') return;
    if (c >= '0' && c <= '9') number.Push(static_cast<char>(c));  // a sixth digit is dropped
    if (c == kBackspace) number.PopBack();
  } while (c != key::kEnter);

  ClearStatus(s);
  if (!number.empty()) {
    int value = 0;  // at most five digits
    for (const char d : number.view()) value = value * 10 + (d - '0');
    nav.CurrentScreen = ClampScreen(value, nav.ScreenCount);
  }
  FlushInput(s);
}

}  // namespace talpa

// The auto demonstration: the screens one after another, each followed by a
// pause counted in polls, until a key or click.
#include <array>
#include <limits>
#include <string_view>

#include "navigation/menu_commands.h"
#include "navigation/navigation_session.h"
#include "navigation/resume.h"
#include "platform/input/bios_keys.h"
#include "platform/platform.h"
#include "script/play_screen.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

// One second asked for becomes 50 polls with an 18 ms pause after each, so the pauses alone come
// to 900 ms; the polling itself comes on top.
constexpr int32_t kTicksPerSecond = 50;
constexpr int32_t kDefaultSeconds = 15;
constexpr uint32_t kTickMs = 18;

constexpr std::array<std::string_view, 7> kQuestion = {
    "This option will display the screens", "in order and repeat until any key", "is pressed.", "",
    "How long to display each screen?",     "Please type a time in seconds.",    " ",
};

// One poll of the pause: true when it stops the demonstration.
bool StopRequested(NavigationSession& s) {
  // A click returns with the input left as polled, while a key is flushed first.
  PollInput(s);
  const InputState& in = s.input;
  if (in.LeftClick || in.RightClick) return true;
  if (in.LastKey != key::kNone) {
    FlushInput(s);
    return true;
  }
  return false;
}

}  // namespace

// Leaves the answer in AutoTicks, which RunAutoDemo reads before each pause, so this has to run
// first.
void AskDisplayTime(NavigationSession& s) {
  ClearMessageLines(s);
  s.status.CenterMessages = false;
  // Message lines are filled from index 1, so the seven lines land in 1 to 7.
  for (std::size_t i = 0; i < kQuestion.size(); ++i) s.status.MessageLines[i + 1] = kQuestion[i];
  PromptText(s, -7, -5);
  // An answer that does not convert to a number counts as 15 seconds, which is 750 ticks.
  const int64_t seconds = ConvertNumberText(s.status.TextBuffer.view()).value_or(kDefaultSeconds);
  // A huge answer saturates instead of overflowing the 32-bit count.
  const int64_t ticks = seconds * kTicksPerSecond;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  // 50,000,000 seconds would be 2,500,000,000 ticks and is held at 2,147,483,647.
  s.nav.AutoTicks = static_cast<int32_t>(ticks > kMax ? kMax : ticks < kMin ? kMin : ticks);
}

void RunAutoDemo(NavigationSession& s) {
  NavigationState& nav = s.nav;
  for (;;) {
    FlushInput(s);
    int next = nav.CurrentScreen + 1;
    // ScreenList is used from index 1, so after screen 5 of 5 the next is 1, not 0.
    if (next > nav.ScreenCount) next = 1;
    nav.CurrentScreen = static_cast<uint8_t>(next);
    s.script.reader.ScreenName = nav.ScreenList[nav.CurrentScreen].view();
    PlayScreen(s, "");
    int32_t counter = nav.AutoTicks;
    // This poll comes before the loop so that a zero or negative count, which skips the loop, can
    // still be stopped.
    if (StopRequested(s)) return;
    while (counter > 0) {
      if (StopRequested(s)) return;
      PauseMs(s.platform, kTickMs);
      --counter;
    }
  }
}

void AutoDemonstration(NavigationSession& s) {
  s.display.AutoDemo = true;
  AskDisplayTime(s);
  RunAutoDemo(s);
  s.display.AutoDemo = false;
  s.nav.MenuChoice = menu_item::kNoReplay;
}

}  // namespace talpa

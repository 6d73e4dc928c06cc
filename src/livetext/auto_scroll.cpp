// Automatic scrolling at nine speeds.
#include <array>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "platform/input/bios_keys.h"
#include "platform/platform.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

constexpr int kTicksPerLine = 50;
constexpr int kTicksSavedWhenFast = 9;  // speeds 5 to 9 take 41 ticks a line
constexpr std::array<int, 10> kBase{0, 2048, 1024, 512, 256, 128, 64, 32, 16, 0};

// Speeds outside 1..9 cannot come from a key; they scroll as speed 1.
int BaseOf(uint8_t speed) {
  return speed >= 1 && speed <= 9 ? kBase[speed] : kBase[1];
}

bool IsDigitKey(uint8_t c) {
  return c >= '1' && c <= '9';
}

}  // namespace

void AutoScroll(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  InputState& in = s.input;
  int base = BaseOf(st.Speed);
  FlushInput(s);
  if (st.ShowHints) ShowStatus(s, "[1]-[9]=AutoScroll speed, [Esc]=Quit");
  do {
    LineDown(s);
    DrawWindow(s, "");
    int ticks = st.Speed > 4 ? kTicksSavedWhenFast : 0;
    do {
      ++ticks;
      PauseMs(s.platform, static_cast<uint32_t>(base / 50));
      if (st.TopPos > kRefillForwardAbove) RefillForward(s);
      PollInput(s);
      if (IsDigitKey(in.LastKey)) {
        st.Speed = static_cast<uint8_t>(in.LastKey - '0');
        base = BaseOf(st.Speed);
        ticks = 0;
        FlushInput(s);
      }
    } while (in.LastKey == key::kNone && ticks < kTicksPerLine);
  } while (in.LastKey == key::kNone && !in.LeftClick && !in.RightClick && !st.AtEnd);
  ClearStatus(s);
  ShowHint(s);
  if (st.AtEnd && s.display.AutoDemo) CloseViewer(s);
  // The key that stopped the scrolling is used up: Esc ends it, not the viewer.
  FlushInput(s);
}

}  // namespace talpa

// Playing a screen: erase, run its script, wait on its hot spots and follow
// jumps until a screen ends without one.
#include "script/play_screen.h"

#include <string>

#include "platform/platform.h"
#include "script/commands.h"
#include "script/reader.h"
#include "script/script_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

bool Inside(const HotSpot& spot, int x, int y) {
  return spot.x1 <= x && x <= spot.x2 && spot.y1 <= y && y <= spot.y2;
}

// Waits for a click (or Enter/Esc) inside a hot spot; the spot defined last
// wins where spots overlap. False when input ran out before any spot was chosen.
bool WaitOnHotSpots(ScriptSession& s) {
  ScriptState& st = s.script;
  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  ptr.PointerX = static_cast<int16_t>(GfxMaxX(s.gfx) / 2);
  ptr.PointerY = static_cast<int16_t>(GfxMaxY(s.gfx) / 2);
  MovePointer(s);
  ShowPointer(s);
  for (;;) {
    FlushInput(s);
    do {
      if (InputExhausted(s)) return false;
      PollInput(s);
    } while (!in.LeftClick && !in.RightClick);
    bool chosen = false;
    for (int i = 1; i <= st.HotSpotCount; ++i) {
      if (Inside(st.HotSpots[i], ptr.PointerX, ptr.PointerY)) {
        st.reader.ScreenName = st.HotSpots[i].target.view();
        st.JumpPending = true;
        chosen = true;
      }
    }
    if (chosen) {
      s.gfx.words.Input("chose the hot spot to " + st.reader.ScreenName.str());
      return true;
    }
  }
}

}  // namespace

void PlayScreen(ScriptSession& s, std::string_view search_phrase) {
  ScriptState& st = s.script;
  uint32_t chain_length = 0;
  for (;;) {
    FlushInput(s);
    HidePointer(s);
    if (!st.KeepScreen) GfxErase(s.gfx);
    if (st.reader.ScreenName == "STOP") return;
    // A jump in the script renames the screen that goes on: this one keeps
    // the name it started with.
    const std::string name = st.reader.ScreenName.str();
    s.gfx.words.ScreenStarted(name);
    RunScript(s, search_phrase);
    s.gfx.words.ScreenDrawn(name);
    if (s.display.AutoDemo) return;
    if (st.HotSpotCount > 0 && !WaitOnHotSpots(s)) break;
    if (!st.JumpPending || InputExhausted(s)) break;
    // Screens that jump to each other without ever waiting would otherwise
    // never let time pass for the run's end or notice a closed window.
    JumpPoll(s.platform, ++chain_length);
  }
  FlushInput(s);
  st.ScreenFile = st.reader.ScreenName.view();
}

}  // namespace talpa

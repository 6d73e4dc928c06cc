#include "program/video_walk.h"

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "display/pointer.h"
#include "gfx/gfx.h"
#include "navigation/screen_list.h"
#include "platform/input/bios_keys.h"
#include "platform/output/recording_backend.h"
#include "platform/output/terminal_text.h"
#include "platform/platform.h"
#include "platform/presentation/dos_case.h"
#include "platform/presentation/dos_file.h"
#include "program/session.h"
#include "script/reader.h"
#include "ui/input.h"

namespace talpa {
namespace {

// The viewer at the run's waits: after a look of `dwell` ms at a wait that
// only input ends (the run polls and nothing else), or at a loop of lines
// that runs until a key, a key: Esc first, y when the run asks again.
class Viewer {
 public:
  Viewer(Session& s, RecordingBackend& recorder, uint32_t dwell_ms)
      : s_(s), recorder_(recorder), dwell_ms_(dwell_ms) {}

  void OnPoll() {
    const uint64_t now = NowMs(s_.platform);
    uint64_t waited = recorder_.PolledMs();
    bool waiting = recorder_.Polling();
    if (s_.script.reader.LoopMode) {
      if (!loop_since_) loop_since_ = now;
      waited = std::max(waited, now - *loop_since_);
      waiting = true;
    } else {
      loop_since_.reset();
    }
    if (!waiting || waited < dwell_ms_) return;
    ScriptedInput& in = s_.platform.scripted;
    ScriptedEvent key;
    key.kind = ScriptedEvent::Kind::kChar;
    key.code = answers_++ % 2 == 0 ? key::kEsc : static_cast<uint8_t>('y');
    in.events.list.push_back(key);
    in.exhausted = false;
    recorder_.ResetPolled();
    loop_since_.reset();
  }

  // A new screen: its first answer is Esc, and nothing not yet taken is left over.
  void NewScreen() {
    ScriptedInput& in = s_.platform.scripted;
    in.events.clear();
    in.next = 0;
    in.exhausted = false;
    answers_ = 0;
    loop_since_.reset();
    recorder_.ResetPolled();
  }

 private:
  Session& s_;
  RecordingBackend& recorder_;
  uint32_t dwell_ms_;
  std::optional<uint64_t> loop_since_;
  int answers_ = 0;
};

bool Inside(const HotSpot& spot, int x, int y) {
  return spot.x1 <= x && x <= spot.x2 && spot.y1 <= y && y <= spot.y2;
}

// Whether a click can choose spot `n`: a point of it on the screen that no
// spot defined after it covers (the last defined wins where they overlap).
bool Clickable(const ScriptState& st, int n, int max_x, int max_y) {
  const HotSpot& spot = st.HotSpots[static_cast<std::size_t>(n)];
  const int cx = (spot.x1 + spot.x2) / 2, cy = (spot.y1 + spot.y2) / 2;
  const std::pair<int, int> points[] = {
      {cx, cy}, {spot.x1, spot.y1}, {spot.x2, spot.y1}, {spot.x1, spot.y2}, {spot.x2, spot.y2}};
  for (auto [x, y] : points) {
    if (x < 0 || y < 0 || x > max_x || y > max_y || !Inside(spot, x, y)) continue;
    bool covered = false;
    for (int later = n + 1; later <= st.HotSpotCount; ++later) {
      covered = covered || Inside(st.HotSpots[static_cast<std::size_t>(later)], x, y);
    }
    if (!covered) return true;
  }
  return false;
}

// One entry of the list (or the single screen) and wherever it leads, as
// PlayScreen plays it, with the viewer choosing at the hot spots. True when
// it ended looking at hot spots with none left to take (the look is had).
bool PlayChain(Session& s, Viewer& viewer, uint32_t dwell_ms) {
  ScriptState& st = s.script;
  Platform& p = s.platform;
  // The hot spots taken in this chain (screen and target), and how many
  // were taken when each screen was last entered: a screen entered again
  // with none taken since is a loop the viewer has seen round.
  std::set<std::pair<std::string, std::string>> taken;
  std::map<std::string, std::size_t> entered;
  uint32_t chain_length = 0;
  bool looked = false;
  for (;;) {
    viewer.NewScreen();
    FlushInput(s);
    HidePointer(s);
    if (!st.KeepScreen) GfxErase(s.gfx);
    if (st.reader.ScreenName == "STOP") return false;
    const std::string name = UpperCased(st.reader.ScreenName.view());
    entered[name] = taken.size();
    RunScript(s, "");
    looked = false;
    if (st.HotSpotCount > 0) {
      // The viewer looks at the screen, then takes the first target not
      // yet taken from it.
      PauseMs(p, dwell_ms);
      looked = true;
      std::optional<std::string> target;
      for (int i = 1; i <= st.HotSpotCount && !target; ++i) {
        const std::string to(st.HotSpots[static_cast<std::size_t>(i)].target.view());
        if (taken.count({name, UpperCased(to)}) == 0 &&
            Clickable(st, i, GfxMaxX(s.gfx), GfxMaxY(s.gfx))) {
          target = to;
        }
      }
      if (!target) break;
      taken.insert({name, UpperCased(*target)});
      st.reader.ScreenName = *target;
      st.JumpPending = true;
      looked = false;
    }
    if (!st.JumpPending) break;
    const auto before = entered.find(UpperCased(st.reader.ScreenName.view()));
    if (before != entered.end() && before->second == taken.size()) break;
    JumpPoll(p, ++chain_length);
  }
  FlushInput(s);
  st.ScreenFile = st.reader.ScreenName.view();
  return looked;
}

bool NamesList(const std::string& first) {
  const std::size_t found = UpperCased(first).find(".CFG");
  return found != std::string::npos && found >= 1;
}

}  // namespace

int WalkPresentation(Session& s, RecordingBackend& recorder, const WalkSettings& settings) {
  Platform& p = s.platform;
  // The viewer's keys come as scripted input does, at the polls of the run;
  // the walk ends by itself, never by --linger or --max-time.
  p.scripted.active = true;
  p.config.linger_ms = UINT32_MAX;
  p.config.max_time_ms = UINT32_MAX;
  // Sounds play whole: the viewer's keys at a wait must not cut one short.
  p.audio.uninterruptible = true;
  Viewer viewer(s, recorder, settings.dwell_ms);
  recorder.OnPoll([&viewer] { viewer.OnPoll(); });
  // The viewer goes with the walk, however it ends.
  struct Unhook {
    RecordingBackend& recorder;
    ~Unhook() { recorder.OnPoll(nullptr); }
  } unhook{recorder};

  const std::vector<std::string>& params = settings.params;
  const std::string first = params.empty() ? std::string("talpa.cfg") : params[0];
  if (params.size() > 1) s.nav.GotoScreenName = params[1];
  if (!NamesList(first)) {
    DosFile file;
    if (!file.Open(p, first)) PrintWarning("no screen " + TerminalSafe(first) + " to record");
    if (settings.on_screen) settings.on_screen(1, 1, first);
    s.script.reader.ScreenName = first;
    const bool looked = PlayChain(s, viewer, settings.dwell_ms);
    // As a single screen plays: it waits for a key at its end unless it
    // said not to or led elsewhere.
    if (!looked && !s.script.NoEndWait && s.script.reader.ScreenName.view() == first) {
      PauseMs(p, settings.dwell_ms);
    }
    return 0;
  }
  s.nav.list_file = first;
  if (!ReadScreenList(s, first)) {
    PrintWarning(TerminalSafe(first) + ": no screen list to record");
    return 1;
  }
  int from = 1;
  if (!settings.start.empty()) {
    from = FindStartScreen(s.nav.ScreenList, s.nav.ScreenCount, settings.start);
    if (from == 0) {
      PrintWarning("--start " + settings.start + ": " + TerminalSafe(first) +
                   " names no such screen; beginning at the first");
      from = 1;
    }
  }
  const int count = s.nav.ScreenCount;
  for (int i = from; i <= count; ++i) {
    const std::string name = s.nav.ScreenList[static_cast<std::size_t>(i)].str();
    if (settings.on_screen) settings.on_screen(i, count, name);
    s.nav.CurrentScreen = static_cast<uint8_t>(i);
    s.script.reader.ScreenName = name;
    // After each screen the menu box would wait for the viewer's key.
    if (!PlayChain(s, viewer, settings.dwell_ms)) PauseMs(p, settings.dwell_ms);
  }
  return 0;
}

}  // namespace talpa

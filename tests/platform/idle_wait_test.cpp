// How long the idle poll lets the backend sleep: a timed wait looks at the
// clock every 10 ms; a wait that only input ends sleeps until the next thing
// due (a scripted event, the end of --linger) and no longer ticks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Headless time, and a note of every deadline the poll hands over.
class RecordingBackend final : public Backend {
 public:
  explicit RecordingBackend(std::vector<uint64_t>& deadlines) : deadlines_(deadlines) {}
  bool Open(const std::string&) override { return true; }
  void SetTitle(const std::string&) override {}
  uint64_t NowMs() override { return now_ms_; }
  void Sleep(uint32_t ms, InputDevices&, const VideoMemory&) override { now_ms_ += ms; }
  void Idle(uint64_t deadline_ms, InputDevices&, const VideoMemory&) override {
    deadlines_.push_back(deadline_ms - now_ms_);
    now_ms_ += 1;
  }
  void Pump(InputDevices&) override {}
  void Present(const VideoMemory&) override {}
  void Tone(uint32_t, uint64_t) override {}
  void SetMouseCursor(bool, int, int) override {}
  void WarpMouse(int, int) override {}
  void Close() override {}

 private:
  std::vector<uint64_t>& deadlines_;
  uint64_t now_ms_ = 0;
};

struct Rig {
  std::vector<uint64_t> deadlines;
  std::unique_ptr<Platform> p;
};

Rig Make(const std::string& keys, bool with_keys, uint32_t linger_ms) {
  PlatformConfig o;
  o.headless = true;
  o.keys = keys;
  o.has_keys = with_keys;
  o.linger_ms = linger_ms;
  Rig r;
  r.p = MakePlatform(o);
  r.p->backend = std::make_unique<RecordingBackend>(r.deadlines);
  r.p->scripted.active = with_keys;
  return r;
}

TEST(IdlePoll, UntimedWaitsSleepUntilWhatIsDue) {
  const struct {
    const char* name;
    const char* keys;
    bool with_keys;
    bool untimed;
    bool button_held;
    uint64_t deadline_ms;  // from now
  } cases[] = {
      {"timed, nothing due", "", false, false, false, 10},
      {"untimed, nothing due", "", false, true, false, 60000},
      {"untimed, a key due", "a", true, true, false, 30},
      {"untimed, a key due later", "<wait 500>a", true, true, false, 530},
      {"untimed, keys used up: linger", "", true, true, false, 250},
      {"timed, a key due", "<wait 500>a", true, false, false, 10},
      {"untimed but a button held", "", false, true, true, 10},
  };
  for (const auto& c : cases) {
    Rig r = Make(c.keys, c.with_keys, 250);
    r.p->devices.mouse.buttons = c.button_held ? 1 : 0;
    if (c.untimed) {
      const UntimedWait untimed(*r.p);
      IdlePoll(*r.p);
    } else {
      IdlePoll(*r.p);
    }
    ASSERT_EQ(r.deadlines.size(), 1u) << c.name;
    EXPECT_EQ(r.deadlines[0], c.deadline_ms) << c.name;
    EXPECT_EQ(r.p->untimed_waits, 0) << c.name;
  }
}

}  // namespace
}  // namespace talpa

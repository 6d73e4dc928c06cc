// The mouse wheel in the viewer, through the window backend's own event path
// (SDL's dummy video driver): a notch is three lines, Up away from the user,
// Down towards; nothing else moves the window.

#include <SDL.h>

#include <cstdlib>
#include <functional>

#include "livetext_fixture.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace talpa::lttest {
namespace {

// The window backend, with a hand on its idle waits: each one shows the test
// the frame and lets it put events into SDL's queue, which the next poll
// takes through the backend as it takes a user's. It never blocks.
class SteppedBackend final : public Backend {
 public:
  using Step = std::function<void(const VideoMemory&)>;
  SteppedBackend(std::unique_ptr<Backend> inner, Step step)
      : inner_(std::move(inner)), step_(std::move(step)) {}
  bool Open(const std::string& title) override { return inner_->Open(title); }
  void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
  uint64_t NowMs() override { return inner_->NowMs(); }
  void Sleep(uint32_t ms, InputDevices& devices, const VideoMemory& video) override {
    inner_->Sleep(ms, devices, video);
  }
  void Idle(uint64_t, InputDevices&, const VideoMemory& video) override { step_(video); }
  void Pump(InputDevices& devices) override { inner_->Pump(devices); }
  void Present(const VideoMemory& video) override { inner_->Present(video); }
  void Tone(uint32_t hz, uint64_t at_ms) override { inner_->Tone(hz, at_ms); }
  void SetMouseCursor(bool visible, int x, int y) override {
    inner_->SetMouseCursor(visible, x, y);
  }
  void WarpMouse(int x, int y) override { inner_->WarpMouse(x, y); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<Backend> inner_;
  Step step_;
};

void PushWheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  SDL_PushEvent(&e);
}

void PushEsc() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
}

class WheelTest : public LiveTextTest {
 protected:
  void SetUp() override {
    LiveTextTest::SetUp();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    LiveTextTest::TearDown();
  }
};

TEST_F(WheelTest, NotchScrollsThreeLinesEachWay) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  const struct {
    const char* what;
    std::function<void()> turn;
    int first_row;  // the window then shows rows first_row .. first_row + 4
  } steps[] = {
      {"one notch towards the user: Down three", [] { PushWheel(-1); }, 4},
      {"two notches in one batch: six more",
       [] {
         PushWheel(-1);
         PushWheel(-1);
       },
       10},
      {"a flipped device's notch away from the user: Up three",
       [] { PushWheel(-1, SDL_MOUSEWHEEL_FLIPPED); }, 7},
      {"Up past the top stops at the first line", [] { PushWheel(3); }, 1},
  };
  constexpr std::size_t kSteps = std::size(steps);
  std::vector<Pixels> wanted{Expected(Rows(1, 5))};
  for (const auto& st : steps) wanted.push_back(Expected(Rows(st.first_row, st.first_row + 4)));

  // Each step turns the wheel once the window has shown the rows of the one
  // before for a few idle polls (so it is seen to go no further by itself).
  constexpr int kSettle = 5, kGiveUp = 5000;
  std::size_t at = 0;
  int settled = 0, idles = 0;
  bool done = false;
  std::vector<std::string> faults;
  auto step = [&](const VideoMemory& video) {
    if (done || ++idles > kGiveUp) {
      PushEsc();
      return;
    }
    if (Window(video.pixels) != wanted[at]) {
      if (settled > 0)
        faults.push_back(std::string("moved by itself after: ") +
                         (at > 0 ? steps[at - 1].what : "the opening"));
      settled = 0;
      return;
    }
    if (++settled < kSettle) return;
    settled = 0;
    if (at == kSteps) {
      done = true;
      PushEsc();
      return;
    }
    steps[at++].turn();
  };

  Options o;
  o.headless = false;
  std::unique_ptr<Platform> p = MakePlatform(o);
  if (!p || p->display_failed) GTEST_SKIP() << "SDL's dummy video driver is not available";
  p->backend = std::make_unique<SteppedBackend>(std::move(p->backend), step);
  auto s = std::make_unique<Session>(std::move(p), o);
  SetVideoMode(*s, 16);
  GfxSetColor(s->gfx, kBack);
  GfxFillRect(s->gfx, 0, GfxMaxX(s->gfx), 20, GfxMaxY(s->gfx));
  GfxSetColor(s->gfx, 15);
  const bool closed = RunTv(*s, "TEXT.TXT");
  s->platform.backend->Close();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(done) << (at > 0 ? steps[at - 1].what : "the opening")
                    << ": the window never showed its rows";
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace talpa::lttest

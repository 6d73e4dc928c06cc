// The window backend's event path, on SDL's dummy video driver: what arrives
// in one batch between two polls is not lost.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_config.h"

namespace talpa {
namespace {

// Queues synthetic SDL events and reads their effect back through ReadMouse, TakeMouseWheel and
// EndRequestedFromOutside, so each test sees how a batch is folded into the input state. SetUp
// selects the dummy drivers before the platform is made; TearDown closes the backend before it
// drops those variables. The push helpers just queue an event, and its effect shows in a later
// read.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlatformConfig o;
    // About 27.8 hours, far longer than a test takes.
    o.linger_ms = 100'000'000;
    p_ = MakePlatform(o);
    if (!p_ || p_->display_failed) GTEST_SKIP() << "SDL's dummy video driver is not available";
  }
  void TearDown() override {
    // googletest runs TearDown after a skip in SetUp too, so p_ may still be null here.
    if (p_) p_->backend->Close();
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
  }
  static void PushButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 10;
    e.button.y = 10;
    SDL_PushEvent(&e);
  }
  static void PushWheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Platform> p_;
};

TEST_F(WindowEvents, PressAndReleaseInOneBatchIsOneClick) {
  const struct {
    Uint8 button;
    uint8_t bit;
  } cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}};
  for (const auto& c : cases) {
    PushButton(SDL_MOUSEBUTTONDOWN, c.button);
    PushButton(SDL_MOUSEBUTTONUP, c.button);
    // The button is already up again when this read happens, yet its bit must show for one read.
    EXPECT_EQ(ReadMouse(*p_).buttons, c.bit) << "button " << int{c.button};
    EXPECT_EQ(ReadMouse(*p_).buttons, 0) << "the next read sees it released";
  }
}

TEST_F(WindowEvents, HeldButtonStaysDownUntilReleased) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  EXPECT_EQ(ReadMouse(*p_).buttons, 1);
  EXPECT_EQ(ReadMouse(*p_).buttons, 1);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  EXPECT_EQ(ReadMouse(*p_).buttons, 0);
}

TEST_F(WindowEvents, WheelTurnsAddUpUntilTaken) {
  PushWheel(1);
  PushWheel(2);
  PushWheel(-1, SDL_MOUSEWHEEL_FLIPPED);  // a flipped device: still away from the user
  // 1 + 2 + 1: the flipped -1 counts with its sign reversed. Taking the sum also clears it.
  EXPECT_EQ(TakeMouseWheel(*p_), 4);
  EXPECT_EQ(TakeMouseWheel(*p_), 0);
  PushWheel(-2);
  EXPECT_EQ(TakeMouseWheel(*p_), -2);
}

TEST_F(WindowEvents, CloseEndsTheRunAsFromOutside) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // The quit event surfaces as an exception out of an ordinary read.
  EXPECT_THROW(ReadMouse(*p_), RunEnd);
  EXPECT_TRUE(EndRequestedFromOutside(*p_));
}

}  // namespace
}  // namespace talpa

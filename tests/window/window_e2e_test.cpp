// The player in a real window under Xvfb: the same frame as headless, the
// picture fitted 4:3 and letterboxed, and a click through the scaling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/window_viewport.h"
#include "support/test_session.h"
#include "xvfb_session.h"

namespace talpa::test {
namespace {

// Mode 16 filled white with a blue disc, then waiting for the final key.
const char kWhiteScreen[] = "O15\rRF0 0 639 349\rO1\rC320 175 100\rF320 175\r";
// A hot spot on the right half that leads to a red screen.
const char kSpotScreen[] = "O2\rRF0 0 639 349\rj400 200 600 300 RED.SCR\r";
const char kRedScreen[] = "O4\rRF0 0 639 349\r";

class WindowPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    dir_ = MakeTempDir("window");
    WriteFile(dir_ + "/WHITE.SCR", kWhiteScreen);
    WriteFile(dir_ + "/SPOT.SCR", kSpotScreen);
    WriteFile(dir_ + "/RED.SCR", kRedScreen);
    // Only once the player draws screens does a window run mean anything.
    RunTalpa({"--headless", "--keys", "x", "--snapshot", "probe.png", "WHITE.SCR"}, dir_);
    if (!std::filesystem::exists(dir_ + "/probe.png"))
      GTEST_SKIP() << "the player does not draw screens yet";
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST_F(WindowPlayer, SameSnapshotAsHeadless) {
  XvfbServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  WindowRun run(x, {"--keys", "<wait 300>x", "--snapshot", "window.png", "SPOT.SCR"}, dir_);
  ASSERT_EQ(run.Wait(15000), 0) << run.err();
  RunTalpa({"--headless", "--keys", "<wait 300>x", "--snapshot", "headless.png", "SPOT.SCR"}, dir_);
  const std::string window = ReadFile(dir_ + "/window.png");
  ASSERT_FALSE(window.empty()) << run.err();
  EXPECT_TRUE(window == ReadFile(dir_ + "/headless.png")) << "the snapshots differ";
}

// The bounding box of what is not black on the X screen.
Viewport LitArea(const RgbImage& img) {
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (img.Dark(x, y)) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(WindowPlayer, FrameFillsAFourByThreeAreaLetterboxed) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    Size window;
    Viewport expected;
  } cases[] = {
      {"wide window: bars left and right",
       {},
       {900, 400},
       FitFrame({640, 350}, {35, 48}, false, {900, 400})},
      {"tall window: bars above and below",
       {},
       {600, 700},
       FitFrame({640, 350}, {35, 48}, false, {600, 700})},
      {"square pixels",
       {"--square-pixels"},
       {900, 400},
       FitFrame({640, 350}, {35, 48}, true, {900, 400})},
  };
  for (const auto& c : cases) {
    XvfbServer x(1280, 720);
    ASSERT_TRUE(x.ok());
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--keys", "<wait 3000>x", "WHITE.SCR"});
    WindowRun run(x, args, dir_);
    SleepMs(800);
    if (!PlaceWindow(x, c.window.w, c.window.h)) GTEST_SKIP() << "Xlib is not available";
    SleepMs(400);
    const RgbImage img = GrabScreen(x, dir_);
    run.Wait(15000);
    if (img.rgb.empty()) GTEST_SKIP() << "xwd or convert failed";
    const Viewport lit = LitArea(img);
    EXPECT_EQ(lit, c.expected) << c.what << ": lit " << lit.x << "," << lit.y << " " << lit.w << "x"
                               << lit.h;
  }
  for (const Size window : {Size{900, 400}, Size{600, 700}}) {
    const Viewport v = FitFrame({640, 350}, {35, 48}, false, window);
    EXPECT_NEAR(static_cast<double>(v.w) / v.h, 4.0 / 3.0, 0.01);
    EXPECT_TRUE(v.x > 0 || v.y > 0) << "letterboxed";
  }
}

// Where kit pixel (x, y) of mode 16 is in a 1000x600 window at the top left.
std::pair<int, int> ScreenPointOf(int x, int y) {
  const Viewport v = FitFrame({640, 350}, {35, 48}, false, {1000, 600});
  return {v.x + static_cast<int>((x + 0.5) * v.w / 640),
          v.y + static_cast<int>((y + 0.5) * v.h / 350)};
}

TEST_F(WindowPlayer, ClickThroughTheScaledWindowFollowsTheHotSpot) {
  const struct {
    const char* what;
    int kit_x, kit_y;
    const char* headless_keys;
  } cases[] = {
      {"inside the spot", 500, 250, "<click 500 250>"},
      {"left of the spot", 390, 250, "<click 390 250><wait 2500>x"},
  };
  for (const auto& c : cases) {
    XvfbServer x(1280, 720);
    ASSERT_TRUE(x.ok());
    // The scripted wait only bounds the run; the click comes from the X pointer.
    WindowRun run(x, {"--keys", "<wait 2500>x", "--snapshot", "window.png", "SPOT.SCR"}, dir_);
    SleepMs(800);
    if (!PlaceWindow(x, 1000, 600)) GTEST_SKIP() << "Xlib is not available";
    SleepMs(300);
    const auto [sx, sy] = ScreenPointOf(c.kit_x, c.kit_y);
    if (!ClickAt(x, sx, sy)) GTEST_SKIP() << "XTest is not available";
    ASSERT_EQ(run.Wait(15000), 0) << run.err();
    RunTalpa({"--headless", "--keys", c.headless_keys, "--snapshot", "headless.png", "SPOT.SCR"},
             dir_);
    const std::string window = ReadFile(dir_ + "/window.png");
    ASSERT_FALSE(window.empty()) << c.what << ": " << run.err();
    EXPECT_TRUE(window == ReadFile(dir_ + "/headless.png")) << c.what << ": the snapshots differ";
  }
}

}  // namespace
}  // namespace talpa::test

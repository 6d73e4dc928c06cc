// The player in a real window under Xvfb: the same frame as headless, the
// picture fitted 4:3 and letterboxed, and a click through the scaling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/frame/window_viewport.h"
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
    // A window run means nothing when headless drawing is broken: that fails
    // here, named, rather than as a puzzling window difference.
    RunTalpa({"--headless", "--keys", "x", "--snapshot", "probe.png", "WHITE.SCR"}, dir_);
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/probe.png")) << "headless drawing is broken";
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
  // Mode 16 is 640x350 with pixels 35/48 as wide as tall: 4:3 on screen.
  const struct {
    const char* what;
    std::vector<std::string> options;
    Size window;
    Viewport expected;
  } cases[] = {
      // Whole steps: 400 rows hold the 350 rows once, 467x350.
      {"wide window: bars left and right", {"--integer-scale"}, {900, 400}, {216, 25, 467, 350}},
      // The full height: 533x400.
      {"wide window, filled", {}, {900, 400}, {183, 0, 533, 400}},
      // 600 wide gives 450 rows.
      {"tall window: bars above and below", {}, {600, 700}, {0, 125, 600, 450}},
      {"square pixels", {"--square-pixels", "--integer-scale"}, {900, 400}, {130, 25, 640, 350}},
      {"square pixels, filled", {"--square-pixels"}, {900, 400}, {84, 0, 731, 400}},
  };
  for (const auto& c : cases) {
    XvfbServer x(1280, 720);
    ASSERT_TRUE(x.ok());
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--keys", "<wait 3000>x", "WHITE.SCR"});
    WindowRun run(x, args, dir_);
    SleepMs(800);
    ASSERT_TRUE(PlaceWindow(x, c.window.w, c.window.h)) << c.what << ": no window to place";
    SleepMs(400);
    const RgbImage img = GrabScreen(x, dir_);
    EXPECT_EQ(run.Wait(15000), 0) << c.what << ": " << run.err();
    ASSERT_FALSE(img.rgb.empty()) << c.what << ": the X screen could not be grabbed";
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

// Where kit pixel (x, y) of mode 16 is in a 1000x600 window at the top left:
// 4:3 at the full height, 800x600 with bars of 100 beside it.
std::pair<int, int> ScreenPointOf(int x, int y) {
  const Viewport v{100, 0, 800, 600};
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
    ASSERT_TRUE(PlaceWindow(x, 1000, 600)) << c.what << ": no window to place";
    SleepMs(300);
    const auto [sx, sy] = ScreenPointOf(c.kit_x, c.kit_y);
    ASSERT_TRUE(ClickAt(x, sx, sy)) << c.what << ": the click could not be sent";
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

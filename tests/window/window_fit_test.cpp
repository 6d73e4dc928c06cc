// How much of the screen the picture takes, through the binary: a 200-line
// mode fills the whole 4:3 screen in full screen, whatever the filter, and
// keeps to whole multiples of its rows only with --integer-scale; and the
// first window is the largest multiple of 640x480 the usable area holds,
// also when --scale asks for more.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

class WindowFit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveOpenbox()) GTEST_SKIP() << "openbox is not installed (deps/debian.txt)";
    dir_ = MakeTempDir("fit");
    // Mode 7 (320x200, 256 colours) lit edge to edge: the lit area is the picture.
    WriteFile(dir_ + "/M7.SCR", "mode7\rO4\rRF0 0 319 199\rO15\rC160 100 60\r");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(WindowFit, TwoHundredLinesFillTheFullScreen) {
  const struct {
    const char* what;
    Size display;
    bool wm;
    std::vector<std::string> options;
    Rect lit;
  } cases[] = {
      {"640x480", {640, 480}, false, {}, {0, 0, 640, 480}},
      {"640x480, managed", {640, 480}, true, {}, {0, 0, 640, 480}},
      {"640x480, linear", {640, 480}, false, {"--filter", "linear"}, {0, 0, 640, 480}},
      {"640x480, nearest", {640, 480}, false, {"--filter", "nearest"}, {0, 0, 640, 480}},
      {"1280x960", {1280, 960}, false, {}, {0, 0, 1280, 960}},
      // Whole steps: twice the 200 rows in 480, 69% of the screen.
      {"640x480, whole steps", {640, 480}, false, {"--integer-scale"}, {53, 40, 533, 400}},
      {"640x480, whole steps, managed", {640, 480}, true, {"--integer-scale"}, {53, 40, 533, 400}},
      // Four times in 960.
      {"1280x960, whole steps", {1280, 960}, false, {"--integer-scale"}, {106, 80, 1067, 800}},
  };
  for (const auto& c : cases) {
    Desk desk(c.display.w, c.display.h, c.wm);
    ASSERT_TRUE(desk.ok()) << c.what;
    std::vector<std::string> args{"--fullscreen"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("M7.SCR");
    WindowRun run(desk.x(), args, dir_);
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << c.what << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    const Rect screen{0, 0, c.display.w, c.display.h};
    Rect lit;
    const bool shown = WaitForScreen(
        desk.x(), dir_,
        [&](const RgbImage& s) {
          lit = LitArea(s, screen);
          return lit == c.lit;
        },
        kAppearMs);
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << c.what << ": " << run.err();
    EXPECT_TRUE(shown) << c.what << ": lit " << Show(lit) << ", "
                       << 100 * lit.w * lit.h / (screen.w * screen.h) << "% of the screen, not "
                       << Show(c.lit);
  }
}

TEST_F(WindowFit, FirstWindowIsTheLargestMultipleTheUsableAreaHolds) {
  const struct {
    const char* what;
    Size display;
    std::vector<std::string> options;
    Size window;
    int told;  // the scale used instead, in the one line; 0: no line
  } cases[] = {
      {"--scale 3 on 1600x1000", {1600, 1000}, {"--scale", "3"}, {1280, 960}, 2},
      {"--scale 2 on 1600x1000", {1600, 1000}, {"--scale", "2"}, {1280, 960}, 0},
      {"the default on 1600x1000", {1600, 1000}, {}, {1280, 960}, 0},
      {"--scale 2 on 1280x960: no room for a title bar",
       {1280, 960},
       {"--scale", "2"},
       {640, 480},
       1},
  };
  for (const bool wm : {false, true}) {
    for (const auto& c : cases) {
      const std::string what = std::string(Desktop(wm)) + ", " + c.what;
      Desk desk(c.display.w, c.display.h, wm);
      ASSERT_TRUE(desk.ok()) << what;
      std::vector<std::string> args = c.options;
      args.push_back("M7.SCR");
      WindowRun run(desk.x(), args, dir_);
      const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
      ASSERT_NE(w, 0u) << what << ": no window of " << run.pid() << ": " << run.err()
                       << desk.xc().Describe();
      const Rect usable = desk.xc().UsableArea();
      Rect inside, outer;
      WaitUntil(
          [&] {
            inside = desk.xc().Geometry(w);
            outer = desk.xc().Outer(w);
            return inside.w == c.window.w && inside.h == c.window.h;
          },
          kAppearMs);
      EXPECT_EQ(inside.w, c.window.w) << what;
      EXPECT_EQ(inside.h, c.window.h) << what;
      // The window manager's frame and all on the usable area.
      EXPECT_GE(outer.y, usable.y) << what << ": " << Show(outer);
      EXPECT_LE(outer.y + outer.h, usable.y + usable.h) << what << ": " << Show(outer);
      desk.xc().Close(w);
      EXPECT_EQ(run.Wait(kEndMs), 0) << what;
      const std::string line =
          c.told == 0 ? ""
                      : "talpa: " + c.options[0] + " " + c.options[1] +
                            " does not fit the display (" + std::to_string(usable.w) + "x" +
                            std::to_string(usable.h) + "): using " + std::to_string(c.told) + "\n";
      EXPECT_EQ(run.err(), line) << what;
    }
  }
}

}  // namespace
}  // namespace talpa::test

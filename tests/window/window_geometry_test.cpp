// The window's geometry with and without a window manager: full screen in
// and out (F11, Alt+Enter) with the frame fitted anew each time, and the
// first window fitted to the usable area and centred on it, with one line
// when --scale asks for more than the display holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

constexpr Size kEga{640, 350};
constexpr PixelAspect kEgaAspect{35, 48};

class WindowGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveOpenbox()) GTEST_SKIP() << "openbox is not installed (deps/debian.txt)";
    dir_ = MakeTempDir("geometry");
    // Mode 16 lit edge to edge: the lit area on the screen is the viewport.
    WriteFile(dir_ + "/WHITE.SCR", "O15\rRF0 0 639 349\rO1\rC320 175 100\rF320 175\r");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(WindowGeometry, FullScreenInAndOutRefitsTheFrame) {
  for (const bool wm : {false, true}) {
    for (const char* key : {"F11", "alt+Return"}) {
      const std::string what = std::string(Desktop(wm)) + ", " + key;
      Desk desk(1280, 720, wm);
      ASSERT_TRUE(desk.ok()) << what;
      const Rect screen{0, 0, 1280, 720};
      WindowRun run(desk.x(), {"WHITE.SCR"}, dir_);
      const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
      ASSERT_NE(w, 0u) << what << ": no window of " << run.pid() << ": " << run.err()
                       << desk.xc().Describe();
      const Rect windowed = desk.xc().Geometry(w);
      // Lit exactly where the frame is fitted into the window: within the
      // window (a window manager's frame is lit too) and, full screen, on the
      // whole screen.
      auto shows_fitted = [&](const Rect& window, const Rect& within) {
        return [&, window, within](const RgbImage& s) {
          return LitArea(s, within) == FrameOnScreen(window, kEga, kEgaAspect);
        };
      };
      ASSERT_TRUE(WaitForScreen(desk.x(), dir_, shows_fitted(windowed, windowed), kAppearMs))
          << what << ": the window never showed its frame in " << Show(windowed);

      desk.xc().Focus(w);
      ASSERT_TRUE(desk.xc().Key(key));
      EXPECT_TRUE(WaitUntil([&] { return desk.xc().Geometry(w) == screen; }, kAppearMs))
          << what << ": full screen is " << Show(desk.xc().Geometry(w));
      EXPECT_TRUE(WaitForScreen(desk.x(), dir_, shows_fitted(screen, screen), kAppearMs))
          << what << ": full screen does not show the frame fitted to " << Show(screen);

      desk.xc().Focus(w);
      ASSERT_TRUE(desk.xc().Key(key));
      EXPECT_TRUE(WaitUntil([&] { return desk.xc().Geometry(w) == windowed; }, kAppearMs))
          << what << ": back from full screen at " << Show(desk.xc().Geometry(w)) << ", not "
          << Show(windowed);
      EXPECT_TRUE(WaitForScreen(desk.x(), dir_, shows_fitted(windowed, windowed), kAppearMs))
          << what << ": the window does not show its frame fitted again";
      if (!wm) {
        // Nothing is left lit of the full-screen picture around the window.
        EXPECT_TRUE(WaitForScreen(desk.x(), dir_, shows_fitted(windowed, screen), kAppearMs))
            << what << ": lit outside the window";
      }
      desk.xc().Close(w);
      EXPECT_EQ(run.Wait(kEndMs), 0) << what << ": " << run.err();
    }
  }
}

TEST_F(WindowGeometry, FirstWindowFitsTheUsableAreaCentred) {
  const struct {
    Size display;
    Size window;  // the inside: the largest whole multiple of 640x480 below a title bar
    int scale;
  } cases[] = {
      {{1600, 1200}, {1280, 960}, 2},
      {{1024, 768}, {640, 480}, 1},
  };
  for (const bool wm : {false, true}) {
    for (const auto& c : cases) {
      const std::string what = std::string(Desktop(wm)) + ", " + std::to_string(c.display.w) + "x" +
                               std::to_string(c.display.h);
      Desk desk(c.display.w, c.display.h, wm);
      ASSERT_TRUE(desk.ok()) << what;
      WindowRun run(desk.x(), {"--scale", "3", "WHITE.SCR"}, dir_);
      const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
      ASSERT_NE(w, 0u) << what << ": no window of " << run.pid() << ": " << run.err()
                       << desk.xc().Describe();
      const Rect usable = desk.xc().UsableArea();
      // A window manager may still be moving it into place.
      Rect inside, outer;
      WaitUntil(
          [&] {
            inside = desk.xc().Geometry(w);
            outer = desk.xc().Outer(w);
            return inside.w == c.window.w && inside.h == c.window.h &&
                   std::abs((outer.x - usable.x) - (usable.x + usable.w - outer.x - outer.w)) <=
                       1 + (outer.w - inside.w);
          },
          kAppearMs);
      EXPECT_EQ(inside.w, c.window.w) << what;
      EXPECT_EQ(inside.h, c.window.h) << what;
      // Wholly on the usable area, frame and all.
      EXPECT_GE(outer.x, usable.x) << what << ": " << Show(outer);
      EXPECT_GE(outer.y, usable.y) << what << ": " << Show(outer);
      EXPECT_LE(outer.x + outer.w, usable.x + usable.w) << what << ": " << Show(outer);
      EXPECT_LE(outer.y + outer.h, usable.y + usable.h) << what << ": " << Show(outer);
      // Centred: exactly without a frame; a window manager may put its frame
      // where the inside was asked to go, which moves it by the frame's size.
      const int slack_x = 1 + (outer.w - inside.w), slack_y = 1 + (outer.h - inside.h);
      EXPECT_LE(std::abs((outer.x - usable.x) - (usable.x + usable.w - outer.x - outer.w)), slack_x)
          << what << ": " << Show(outer) << " on " << Show(usable);
      EXPECT_LE(std::abs((outer.y - usable.y) - (usable.y + usable.h - outer.y - outer.h)), slack_y)
          << what << ": " << Show(outer) << " on " << Show(usable);
      EXPECT_EQ(desk.xc().Title(w), "WHITE - TALPA") << what << ": named by the screen";
      desk.xc().Close(w);
      EXPECT_EQ(run.Wait(kEndMs), 0) << what;
      EXPECT_EQ(run.err(), "talpa: --scale 3 does not fit the display (" +
                               std::to_string(usable.w) + "x" + std::to_string(usable.h) +
                               "): using " + std::to_string(c.scale) + "\n")
          << what;
    }
  }
}

}  // namespace
}  // namespace talpa::test

// The bundled demo in a real window: the title screen, scaled 4:3 into a
// letterboxed window, shows the same picture the player drew.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/frame/window_viewport.h"
#include "support/png_reader.h"
#include "support/test_session.h"
#include "xvfb_session.h"

namespace talpa::test {
namespace {

TEST(DemoWindow, TitleScreenScaledFourByThree) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  const std::string dir = MakeTempDir("demo-window");
  std::filesystem::copy(std::string(TALPA_SOURCE_DIR) + "/demo", dir,
                        std::filesystem::copy_options::recursive);
  XvfbServer x(1280, 720);
  ASSERT_TRUE(x.ok());
  // The title has drawn itself and the menu waits over it well before 12 s,
  // even in a sanitizer build on a loaded machine (at 7 s the menu box was
  // sometimes still to come); the scripted snapshot then records the frame
  // the window should be showing.
  WindowRun run(x, {"--integer-scale", "--keys", "<wait 12000><snap shown.png><wait 2500>"}, dir);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_TRUE(PlaceWindow(x, 1000, 600)) << "no window to place: " << run.err();
  // The snapshot is written; the window shows that frame once it has
  // presented it, which on a loaded machine or in a sanitizer build takes a
  // moment: grab the X screen a few times while the run lasts, keep the best.
  for (int waited_ms = 0; waited_ms < 20000 && !std::filesystem::exists(dir + "/shown.png");
       waited_ms += 20)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const PngImage shown = ReadPng(dir + "/shown.png");
  ASSERT_TRUE(shown.ok) << run.err();
  ASSERT_EQ(shown.width, 640u) << "the title plays in 640 x 480";
  ASSERT_EQ(shown.height, 480u);

  // In whole steps, 600 rows hold the 480 once: 640x480, centred.
  const Viewport view{180, 60, 640, 480};
  int same = 0, samples = 0, lit_outside = 0;
  for (int grab = 0; grab < 6 && same <= samples * 97 / 100; ++grab) {
    if (grab > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const RgbImage screen = GrabScreen(x, dir);
    ASSERT_FALSE(screen.rgb.empty()) << "the X screen could not be grabbed";
    same = samples = lit_outside = 0;
    for (int ky = 4; ky < 480; ky += 16) {
      for (int kx = 4; kx < 640; kx += 16) {
        const int sx = view.x + static_cast<int>((kx + 0.5) * view.w / 640);
        const int sy = view.y + static_cast<int>((ky + 0.5) * view.h / 480);
        const std::size_t at = (static_cast<std::size_t>(sy) * screen.width + sx) * 3;
        const auto want = shown.Rgb(kx, ky);
        same += screen.rgb[at] == want[0] && screen.rgb[at + 1] == want[1] &&
                screen.rgb[at + 2] == want[2];
        ++samples;
      }
    }
    // The bars beside the picture stay black.
    for (int sy = 0; sy < 600; sy += 10) {
      for (const int sx : {view.x / 2, view.x + view.w + view.x / 2})
        lit_outside += !screen.Dark(sx, sy);
    }
  }
  EXPECT_EQ(run.Wait(20000), 0) << run.err();
  EXPECT_GT(same, samples * 97 / 100) << same << " of " << samples << " samples match";
  EXPECT_EQ(lit_outside, 0);
}

}  // namespace
}  // namespace talpa::test

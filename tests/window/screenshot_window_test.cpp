// Ctrl+F5 in a real window, through the binary: the file looks like the
// window, a 4:3 picture with square pixels at the size the window shows it
// (640x350 is no longer a squashed 640x350 file), or N times the mode's 4:3
// size, or with --screenshot-scale 0 the frame's own pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

constexpr std::array<uint8_t, 3> kBlue{0, 0, 0xAA};
constexpr std::array<uint8_t, 3> kRed{0xAA, 0, 0};

std::vector<std::filesystem::path> Shots(const std::string& folder) {
  std::vector<std::filesystem::path> shots;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (e.path().extension() == ".png") shots.push_back(e.path());
  }
  return shots;
}

TEST(ScreenshotWindow, TheFileHasTheWindowsShape) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string dir = MakeTempDir("shotwin");
  // 640x350 (the mode the player starts in), its left half blue, its right half red.
  WriteFile(dir + "/HALVES.SCR", "O1\rRF0 0 319 349\rO4\rRF320 0 639 349\r");
  const struct {
    const char* what;
    Size display;
    std::vector<std::string> options;
    Size want;
    bool phys;
  } cases[] = {
      {"full screen", {1024, 768}, {"--fullscreen"}, {1024, 768}, false},
      {"the first window", {800, 600}, {}, {640, 480}, false},
      {"whole steps", {1024, 768}, {"--fullscreen", "--integer-scale"}, {933, 700}, false},
      {"twice the mode's 4:3 size", {800, 600}, {"--screenshot-scale", "2"}, {1280, 960}, false},
      {"the frame's own pixels", {800, 600}, {"--screenshot-scale", "0"}, {640, 350}, true},
  };
  for (const auto& c : cases) {
    const std::string pictures = dir + "/pictures-" + std::to_string(&c - cases);
    Desk desk(c.display.w, c.display.h, false);
    ASSERT_TRUE(desk.ok()) << c.what;
    std::vector<std::string> args = c.options;
    args.push_back("HALVES.SCR");
    WindowRun run(desk.x(), args, dir, {{"XDG_PICTURES_DIR", pictures}});
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << c.what << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    const Rect screen{0, 0, c.display.w, c.display.h};
    ASSERT_TRUE(WaitForScreen(
        desk.x(), dir, [&](const RgbImage& s) { return LitArea(s, screen).w > 0; }, kAppearMs))
        << c.what << ": the picture never showed";
    // The key again until a file is there: the first press may come before
    // the window has the keyboard.
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (!Shots(pictures + "/TALPA").empty()) return true;
          desk.xc().Focus(w);
          desk.xc().Key("ctrl+F5");
          return false;
        },
        kAppearMs))
        << c.what << ": no screenshot: " << run.err();
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << c.what << ": " << run.err();

    const auto shots = Shots(pictures + "/TALPA");
    ASSERT_FALSE(shots.empty()) << c.what;
    const std::string path = shots.front().string();
    EXPECT_EQ(shots.front().filename(), "HALVES-0001.png") << c.what;
    const PngImage png = ReadPng(path);
    ASSERT_TRUE(png.ok) << c.what << ": " << path;
    EXPECT_EQ(png.width, static_cast<uint32_t>(c.want.w)) << c.what;
    EXPECT_EQ(png.height, static_cast<uint32_t>(c.want.h)) << c.what;
    if (!c.phys) {
      // 4:3 to the pixel the size allows.
      EXPECT_NEAR(png.width * 3.0 / (png.height * 4.0), 1.0, 1.0 / png.height) << c.what;
    }
    EXPECT_EQ(ReadFile(path).find("pHYs") != std::string::npos, c.phys) << c.what;
    // Halves and nothing else: no border, no pointer, no note.
    const int w4 = static_cast<int>(png.width) / 4, h = static_cast<int>(png.height);
    for (const int y : {0, h / 2, h - 1}) {
      EXPECT_EQ(png.Rgb(0, y), kBlue) << c.what << " row " << y;
      EXPECT_EQ(png.Rgb(w4, y), kBlue) << c.what << " row " << y;
      EXPECT_EQ(png.Rgb(3 * w4, y), kRed) << c.what << " row " << y;
      EXPECT_EQ(png.Rgb(static_cast<int>(png.width) - 1, y), kRed) << c.what << " row " << y;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test

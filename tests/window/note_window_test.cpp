// The volume keys and Ctrl+F5 tell the viewer over the picture, where full
// screen without a window manager has no title to read: a note in the
// window's pixels, at the picture's top left, that goes by itself, and that
// neither the --snapshot nor the screenshot holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

constexpr std::array<uint8_t, 3> kBlue{0, 0, 0xAA};

// The note's white letters: nothing of the blue screen is near white.
Rect Ink(const RgbImage& s, const Rect& area) {
  int x0 = area.x + area.w, y0 = area.y + area.h, x1 = -1, y1 = -1;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, s.height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, s.width); ++x) {
      const auto p = PixelAt(s, x, y);
      if (p[0] < 224 || p[1] < 224 || p[2] < 224) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool AllBlue(const PngImage& png) {
  if (!png.ok) return false;
  for (uint32_t y = 0; y < png.height; ++y)
    for (uint32_t x = 0; x < png.width; ++x)
      if (png.Rgb(static_cast<int>(x), static_cast<int>(y)) != kBlue) return false;
  return true;
}

TEST(WindowNote, KeysShowANoteOverThePictureOnly) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string dir = MakeTempDir("note");
  WriteFile(dir + "/BLUE.SCR", "O1\rRF0 0 639 349\r");
  const std::string pictures = dir + "/pictures";
  Desk desk(800, 600, false);
  ASSERT_TRUE(desk.ok());
  WindowRun run(desk.x(), {"--fullscreen", "--snapshot", "shown.png", "BLUE.SCR"}, dir,
                {{"XDG_PICTURES_DIR", pictures}});
  const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
  ASSERT_NE(w, 0u) << "no window of " << run.pid() << ": " << run.err() << desk.xc().Describe();
  const Rect screen{0, 0, 800, 600};
  ASSERT_TRUE(WaitForScreen(
      desk.x(), dir,
      [&](const RgbImage& s) { return LitArea(s, screen) == screen && Ink(s, screen) == Rect{}; },
      kAppearMs))
      << "the blue screen never filled the screen";

  // Each key again until its note is seen: a loaded machine may grab the
  // screen more slowly than a note lives.
  auto note_after = [&](const char* key) {
    Rect ink;
    const bool seen = WaitForScreen(
        desk.x(), dir,
        [&](const RgbImage& s) {
          ink = Ink(s, screen);
          if (ink.w > 0) return true;
          desk.xc().Focus(w);
          desk.xc().Key(key);
          return false;
        },
        kAppearMs);
    return seen ? ink : Rect{};
  };
  for (const char* key : {"ctrl+minus", "ctrl+F5", "ctrl+u"}) {
    const Rect ink = note_after(key);
    ASSERT_GT(ink.w, 0) << key << ": no note on the screen";
    // One line of text at the picture's top left corner.
    EXPECT_LT(ink.x, 40) << key << ": " << Show(ink);
    EXPECT_LT(ink.y, 40) << key << ": " << Show(ink);
    EXPECT_LE(ink.h, 16) << key << ": " << Show(ink);
    if (std::string(key) == "ctrl+u") break;  // closed while the note shows
    EXPECT_TRUE(WaitForScreen(
        desk.x(), dir, [&](const RgbImage& s) { return Ink(s, screen) == Rect{}; }, kAppearMs))
        << key << ": the note stays";
  }
  desk.xc().Close(w);
  EXPECT_EQ(run.Wait(kEndMs), 0) << run.err();

  EXPECT_TRUE(AllBlue(ReadPng(dir + "/shown.png"))) << "the --snapshot holds more than the screen";
  std::vector<std::filesystem::path> shots;
  for (const auto& e : std::filesystem::directory_iterator(pictures + "/TALPA"))
    shots.push_back(e.path());
  ASSERT_FALSE(shots.empty()) << run.err();
  for (const auto& shot : shots)
    EXPECT_TRUE(AllBlue(ReadPng(shot.string()))) << shot << " holds more than the screen";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test

// What the window shows: the frame through its palette, the text screen, and
// the driver's cursor on top of the picture (never in video memory).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/frame/window_frame.h"
#include "platform/text/rom_font.h"
#include "platform/window/window_backend.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// A 20 x 18 frame in colour 1 with a single pixel of colour 2 in the last column of row 5, so that
// a wrong row length or a swapped x and y shows up.
VideoMemory SmallFrame() {
  VideoMemory v;
  v.graphics = true;
  v.width_px = 20;
  v.height_px = 18;
  v.pixels.assign(20 * 18, 1);
  v.palette[1] = {0x12, 0x34, 0x56};
  v.palette[2] = {0xAB, 0xCD, 0xEF};
  v.pixels[5 * 20 + 19] = 2;
  return v;
}

TEST(WindowFrame, GraphicsGoThroughThePalette) {
  const VideoMemory v = SmallFrame();
  std::vector<uint32_t> out;
  EXPECT_EQ(RenderFrame(v, {}, out), (Size{20, 18}));
  ASSERT_EQ(out.size(), 20u * 18u);
  // Packed as 0xAARRGGBB with full alpha: the palette entry 12 34 56 becomes FF123456.
  EXPECT_EQ(out[0], 0xFF123456u);
  EXPECT_EQ(out[5 * 20 + 19], 0xFFABCDEFu);
}

TEST(WindowFrame, DriverCursorIsTheArrowOverThePicture) {
  const VideoMemory v = SmallFrame();
  const VideoMemory before = v;
  std::vector<uint32_t> out;
  RenderFrame(v, {true, 2, 1}, out);
  // Reads `out` by reference, so after each further RenderFrame it sees the new frame.
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * 20 + x]; };
  EXPECT_EQ(at(2, 1), 0xFF000000u) << "tip: black outline";
  EXPECT_EQ(at(3, 2), 0xFFFFFFFFu) << "inside: white";
  EXPECT_EQ(at(4, 1), 0xFF123456u) << "beside the tip: the picture shows through";
  EXPECT_EQ(at(1, 1), 0xFF123456u) << "left of the hot spot: untouched";
  EXPECT_EQ(v.pixels, before.pixels) << "video memory keeps the frame only";

  // At the edge of the screen the arrow is cut off, not drawn out of bounds.
  RenderFrame(v, {true, 19, 17}, out);
  EXPECT_EQ(at(19, 17), 0xFF000000u);
  // No pixel is checked for these two: they only demand that a cursor wholly or partly outside the
  // frame can be drawn without harm.
  RenderFrame(v, {true, -5, -5}, out);
  RenderFrame(v, {true, 10000, 10000}, out);
}

TEST(WindowFrame, TextScreenUsesTheRomFontAndTextColours) {
  VideoMemory v;
  // The low four bits are the text colour, the next three the background: 0x1E is 14 on 1.
  v.text.cells[0] = {'A', 0x1E};             // yellow on blue
  v.text.cells[80 * 24 + 79] = {'#', 0xC2};  // green on red (blink bit: no bright background)
  std::vector<uint32_t> out;
  ASSERT_EQ(RenderFrame(v, {}, out), kTextFrame);
  const uint8_t* a = RomGlyph(16, 'A');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit of a glyph row is its leftmost pixel.
      const bool on = (a[y] & (0x80 >> x)) != 0;
      ASSERT_EQ(out[static_cast<std::size_t>(y) * 640 + x], on ? 0xFFFFFF55u : 0xFF0000AAu)
          << x << "," << y;
    }
  }
  const uint8_t* hash = RomGlyph(16, '#');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = (hash[y] & (0x80 >> x)) != 0;
      // The last cell, row 24 and column 79, starts at pixel (79 * 8, 24 * 16) = (632, 384).
      ASSERT_EQ(out[static_cast<std::size_t>(384 + y) * 640 + 632 + x],
                on ? 0xFF00AA00u : 0xFFAA0000u);
    }
  }
}

TEST(WindowFrame, MonochromeTextAttributes) {
  VideoMemory v;
  v.text.mono = true;
  // Blank cells show their background alone, so a lit pixel in them comes from the attribute and
  // not from a glyph.
  v.text.cells[0] = {' ', 0x70};  // inverse
  v.text.cells[1] = {' ', 0x01};  // underlined
  v.text.cells[2] = {'X', 0x00};  // invisible
  v.text.cells[3] = {' ', 0x0F};  // bright
  std::vector<uint32_t> out;
  RenderFrame(v, {}, out);
  EXPECT_EQ(out[0], 0xFFAAAAAAu);
  EXPECT_EQ(out[15 * 640 + 8], 0xFFAAAAAAu) << "underline on the cell's last row";
  EXPECT_EQ(out[14 * 640 + 8], 0xFF000000u);
  // Cell 2 covers columns 16 to 23; its X must leave no trace there.
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 24; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * 640 + x], 0xFF000000u);
}

TEST(WindowFrame, TextCursorInvertsItsCell) {
  VideoMemory v;
  v.text.cells[2 * 80 + 3] = {' ', 0x17};
  std::vector<uint32_t> out;
  RenderFrame(v, {true, 3 * 8, 2 * 8}, out);  // the driver counts text as 640x200
  EXPECT_EQ(out[static_cast<std::size_t>(2 * 16) * 640 + 3 * 8], 0xFFAA5500u);  // 0x17^0x77 = 0x60
}

TEST(WindowFrame, AFrameWithoutItsPixelsShowsTheTextScreen) {
  VideoMemory v;
  v.graphics = true;
  v.width_px = 640;
  v.height_px = 350;
  // The mode needs 640 * 350 = 224000 pixels; with only 100 there, the size alone must not be
  // trusted for reading them.
  v.pixels.resize(100);  // not yet allocated for the mode
  std::vector<uint32_t> out;
  EXPECT_EQ(RenderFrame(v, {}, out), kTextFrame);
}

TEST(WindowScreenshot, NumberedNamesNeverOverwrite) {
  const std::string dir = test::MakeTempDir("shots");
  EXPECT_EQ(NextScreenshotPath(dir), dir + "/talpa-0001.png");
  test::WriteFile(dir + "/talpa-0001.png", "x");
  test::WriteFile(dir + "/talpa-0003.png", "x");
  // The lowest free number is taken, not the one after the highest: 1 and 3 exist, so 2 comes
  // next.
  EXPECT_EQ(NextScreenshotPath(dir), dir + "/talpa-0002.png");
  // The link's target does not exist, so a check that follows links would call this name free, and
  // writing to it would create the target.
  std::filesystem::create_symlink(dir + "/missing", dir + "/talpa-0002.png");
  EXPECT_EQ(NextScreenshotPath(dir), dir + "/talpa-0004.png") << "a dangling link is taken too";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa

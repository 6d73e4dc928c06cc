// Snapshots read back with libpng: colour type 3, size, palette and pixels;
// and the character ROM they draw text with.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/output/snapshot.h"
#include "platform/platform.h"
#include "platform/text/rom_font.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using Png = test::PngImage;
using test::ReadPng;

TEST(Snapshot, GraphicsFrameRoundTrip) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{640, 350}, Case{320, 200}, Case{720, 348}, Case{1, 1}}) {
    VideoMemory v;
    v.graphics = true;
    v.width_px = c.w;
    v.height_px = c.h;
    v.pixels.resize(static_cast<std::size_t>(c.w) * c.h);
    for (std::size_t i = 0; i < v.pixels.size(); ++i)
      v.pixels[i] = static_cast<uint8_t>(i * 7 % 251);
    for (int i = 0; i < 256; ++i) {
      v.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                      static_cast<uint8_t>(i ^ 0x55)};
    }
    const std::string path = test::MakeTempDir("snap") + "/frame.png";
    ASSERT_TRUE(WriteSnapshot(v, path));
    const Png png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.color_type, 3 /* palette */);
    EXPECT_EQ(png.bit_depth, 8);
    EXPECT_EQ(png.width, static_cast<uint32_t>(c.w));
    EXPECT_EQ(png.height, static_cast<uint32_t>(c.h));
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(png.palette[i], v.palette[i]) << i;
    EXPECT_EQ(png.pixels, v.pixels);
  }
}

TEST(Snapshot, RefusesAnInconsistentFrameOrAnUnwritablePath) {
  VideoMemory v;
  v.graphics = true;
  v.width_px = 10;
  v.height_px = 10;
  v.pixels.resize(99);
  const std::string dir = test::MakeTempDir("snap");
  EXPECT_FALSE(WriteSnapshot(v, dir + "/bad.png"));
  v.pixels.resize(100);
  EXPECT_FALSE(WriteSnapshot(v, dir + "/no/such/dir/x.png"));
}

TEST(Snapshot, TextScreenIsDrawnWithTheRomFont) {
  for (const bool mono : {false, true}) {
    VideoMemory v;
    v.text.mono = mono;
    v.text.cells[0] = {0xDB, 0x1E};            // full block, yellow on blue
    v.text.cells[80 * 24 + 79] = {'A', 0x8F};  // blink bit: shown as black background
    const std::string path = test::MakeTempDir("snap") + "/text.png";
    ASSERT_TRUE(WriteSnapshot(v, path));
    const Png png = ReadPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.color_type, 3 /* palette */);
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 400u);
    ASSERT_EQ(png.palette.size(), 16u);
    if (mono) {
      EXPECT_EQ(png.palette[7], (Rgb8{0xAA, 0xAA, 0xAA}));
      EXPECT_EQ(png.palette[15], (Rgb8{0xFF, 0xFF, 0xFF}));
      EXPECT_EQ(png.palette[1], (Rgb8{0xAA, 0xAA, 0xAA}));
    } else {
      EXPECT_EQ(png.palette[1], (Rgb8{0x00, 0x00, 0xAA}));
      EXPECT_EQ(png.palette[6], (Rgb8{0xAA, 0x55, 0x00}));
      EXPECT_EQ(png.palette[14], (Rgb8{0xFF, 0xFF, 0x55}));
    }
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(png.pixels[y * 640 + x], 14);  // the block is solid
    }
    EXPECT_EQ(png.pixels[8], 0);  // the next cell: a blank, all background
    const uint8_t* a = RomGlyph(16, 'A');
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint8_t px = png.pixels[(384 + y) * 640 + 632 + x];
        EXPECT_EQ(px, (a[y] & (0x80 >> x)) ? 15 : 0) << x << "," << y;
      }
    }
  }
}

// A few glyphs whose shape is known: the ROM is in CP437 order at every height.
TEST(RomFont, Cp437GlyphsAtEveryHeight) {
  for (const int h : {8, 14, 16}) {
    const uint8_t* block = RomGlyph(h, 0xDB);
    for (int y = 0; y < h; ++y) EXPECT_EQ(block[y], 0xFF) << h;
    const uint8_t* blank = RomGlyph(h, ' ');
    const uint8_t* nul = RomGlyph(h, 0);
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(blank[y], 0) << h;
      EXPECT_EQ(nul[y], 0) << h;
    }
    // 0xC4: one full horizontal line, nothing else.
    const uint8_t* line = RomGlyph(h, 0xC4);
    int full = 0, other = 0;
    for (int y = 0; y < h; ++y) (line[y] == 0xFF ? full : other) += line[y] != 0;
    EXPECT_EQ(full, 1) << h;
    EXPECT_EQ(other, 0) << h;
    // 0xB3: a vertical line through every row.
    const uint8_t* bar = RomGlyph(h, 0xB3);
    for (int y = 0; y < h; ++y) EXPECT_EQ(bar[y], 0x18) << h;
    // 0x18 up arrow: its widest row lies above its narrowest; 0x19 the reverse.
    auto widest_row = [h](const uint8_t* g) {
      int best = 0;
      for (int y = 0; y < h; ++y) {
        if (__builtin_popcount(g[y]) > __builtin_popcount(g[best])) best = y;
      }
      return best;
    };
    EXPECT_LT(widest_row(RomGlyph(h, 0x18)), h / 2) << h;
    EXPECT_GE(widest_row(RomGlyph(h, 0x19)), h / 2) << h;
    // 0xE1 (sharp s) differs from 0xE7 (tau) and from Cyrillic look-alikes of 'c'.
    EXPECT_NE(std::vector<uint8_t>(RomGlyph(h, 0xE1), RomGlyph(h, 0xE1) + h),
              std::vector<uint8_t>(RomGlyph(h, 'c'), RomGlyph(h, 'c') + h));
  }
  EXPECT_EQ(RomGlyph(9, 'A'), RomGlyph(8, 'A'));
  EXPECT_EQ(RomGlyph(14, 'A'), RomGlyph(13, 'A'));
  EXPECT_EQ(RomGlyph(16, 'A'), RomGlyph(19, 'A'));
}

}  // namespace
}  // namespace talpa

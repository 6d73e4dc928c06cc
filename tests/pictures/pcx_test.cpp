// PCX display: every variant, placement, palettes, runs, truncation and bad files.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "pictures/picture_files.h"
#include "text/text_fixture.h"

namespace talpa::test {
namespace {

// Shows small generated PCX files in headless sessions and checks the result code, the frame and
// the palette. A test fills a PcxPicture, encodes it with MakePcx, writes it to a file and shows
// it by name with GfxShowPcx; Expected then draws the same pixels on a blank frame for comparison.
// The last argument of GfxShowPcx holds flags: bit 0 keeps the session's palette, and bit 1 places
// the picture at the current position instead of the header's. The mode is therefore set, and the
// position moved, before the show.
class PcxTest : public ScriptDirTest {
 protected:
  // The frame expected when `p` lands with its top left at (x, y).
  static std::vector<uint8_t> Expected(const Session& s, const PcxPicture& p, int x, int y,
                                       int rows = -1) {
    const VideoMemory& v = s.platform.video;
    std::vector<uint8_t> frame(v.pixels.size(), 0);
    // A negative count means the whole picture; the truncation test passes the number of rows that
    // survive the cut.
    const int h = rows < 0 ? p.height : rows;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < p.width; ++c) {
        const int fx = x + c, fy = y + r;
        // Off-screen pixels are dropped singly, so x and y may be negative or past the edge.
        // Without this test the index below could land in a neighbouring row or outside the frame.
        if (fx < 0 || fy < 0 || fx >= v.width_px || fy >= v.height_px) continue;
        frame[static_cast<std::size_t>(fy) * v.width_px + fx] =
            p.pixels[static_cast<std::size_t>(r) * p.width + c];
      }
    }
    return frame;
  }
};

std::vector<Rgb> EgaColours() {
  // Exact EGA colours, so that the nearest register is known: 0x00/0x55/0xAA/0xFF.
  std::vector<Rgb> c;
  for (int i = 0; i < 16; ++i) {
    // Red and green are the two base-4 digits of i, so the 16 entries all differ. For i = 6 they
    // are 0xAA and 0x55, and blue is 0xFF because 6 % 3 is 0.
    c.push_back({static_cast<uint8_t>(0x55 * (i % 4)), static_cast<uint8_t>(0x55 * ((i / 4) % 4)),
                 static_cast<uint8_t>(0xFF - 0x55 * (i % 3))});
  }
  return c;
}

TEST_F(PcxTest, EveryVariantDecodesAtItsHeaderPosition) {
  struct Case {
    const char* what;
    int mode, bits, planes, colours, line_bytes;
  };
  // The width of 37 is no multiple of 8, so one-bit rows end inside a byte: they need 5 bytes, and
  // the padded line of 9 carries 4 more that must not be drawn.
  const Case cases[] = {
      {"monochrome", 16, 1, 1, 2, 0},
      {"monochrome, padded line", 6, 1, 1, 2, 9},
      {"CGA 2-bit", 4, 2, 1, 4, 0},
      {"16 colours, 4 planes", 16, 1, 4, 16, 0},
      {"16 colours, odd line", 18, 1, 4, 16, 7},
      {"256 colours", 25, 8, 1, 256, 0},
      {"256 colours, odd line", 20, 8, 1, 256, 41},
  };
  for (const Case& c : cases) {
    auto s = NewSession(c.mode);
    ASSERT_EQ(GfxGetMode(s->gfx), c.mode) << c.what;
    PcxPicture p;
    p.bits = c.bits;
    p.planes = c.planes;
    p.x0 = 13;
    p.y0 = 21;
    p.width = 37;
    p.height = 19;
    p.line_bytes = c.line_bytes;
    p.pixels = Pattern(p.width, p.height, c.colours);
    WriteFile("P.PCX", MakePcx(p));
    EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 1), 0) << c.what;
    EXPECT_EQ(s->platform.video.pixels, Expected(*s, p, 13, 21)) << c.what;
  }
}

TEST_F(PcxTest, FlagTwoPlacesTheTopLeftAtTheCurrentPosition) {
  auto s = NewSession(16);
  PcxPicture p;
  p.bits = 1;
  p.planes = 4;
  p.x0 = 300;
  p.y0 = 200;
  p.width = 20;
  p.height = 10;
  p.pixels = Pattern(20, 10, 16);
  WriteFile("P.PCX", MakePcx(p));
  // The position differs from the header's (300, 200), so a show that ignored the flag would fail
  // the comparison.
  GfxMoveTo(s->gfx, 100, 50);
  EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 3), 0);
  EXPECT_EQ(s->platform.video.pixels, Expected(*s, p, 100, 50));
}

TEST_F(PcxTest, HeaderPaletteGoesToTheEgaRegistersOrTheDac) {
  PcxPicture p;
  p.bits = 1;
  p.planes = 4;
  p.width = 16;
  p.height = 1;
  // One pixel of each colour number puts all 16 header entries to use.
  for (int i = 0; i < 16; ++i) p.pixels.push_back(static_cast<uint8_t>(i));
  p.header_palette = EgaColours();
  WriteFile("P.PCX", MakePcx(p));

  auto ega = NewSession(16);
  EXPECT_EQ(GfxShowPcx(ega->gfx, "P.PCX", 0), 0);
  for (int i = 0; i < 16; ++i) {
    const Rgb8 shown = ega->platform.video.palette[i];
    EXPECT_EQ(shown.r, p.header_palette[i].r) << i;
    EXPECT_EQ(shown.g, p.header_palette[i].g) << i;
    EXPECT_EQ(shown.b, p.header_palette[i].b) << i;
  }
  auto vga = NewSession(18);
  EXPECT_EQ(GfxShowPcx(vga->gfx, "P.PCX", 0), 0);
  for (int i = 0; i < 16; ++i) {
    // The DAC holds 6 bits a component, so the file's 8-bit value loses its low two: 0xAA becomes
    // 0x2A.
    EXPECT_EQ(vga->gfx.dac[i][0], p.header_palette[i].r >> 2) << i;
    EXPECT_EQ(vga->gfx.dac[i][2], p.header_palette[i].b >> 2) << i;
  }
  auto kept = NewSession(16);
  // This is a copy, not a reference, so it still holds the old registers after the show.
  const auto before = kept->gfx.ega_registers;
  EXPECT_EQ(GfxShowPcx(kept->gfx, "P.PCX", 1), 0);
  EXPECT_EQ(kept->gfx.ega_registers, before);
}

TEST_F(PcxTest, TheVgaPaletteCountsOnlyWithItsMarker) {
  PcxPicture p;
  p.width = 64;
  p.height = 4;
  p.pixels = Pattern(64, 4, 256);
  std::vector<Rgb> colours;
  for (int i = 0; i < 256; ++i) {
    // The three components run differently, so a swapped order shows up. Blue wraps at 256: entry
    // 37 gives 259, stored as 3.
    colours.push_back(
        {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
  }
  p.vga_palette = colours;
  WriteFile("P.PCX", MakePcx(p));
  auto s = NewSession(25);
  EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 0), 0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(s->gfx.dac[i][0], colours[i].r >> 2) << i;
    EXPECT_EQ(s->gfx.dac[i][1], colours[i].g >> 2) << i;
    EXPECT_EQ(s->gfx.dac[i][2], colours[i].b >> 2) << i;
  }
  EXPECT_EQ(s->platform.video.pixels, Expected(*s, p, 0, 0));

  // Without the marker the tail is no palette; the picture still shows.
  std::string file = MakePcx(p);
  // The VGA palette is the last 768 bytes, 256 entries of 3, and its marker 0x0C is the byte
  // before them, 769 from the end.
  file[file.size() - 769] = 0x0B;
  WriteFile("Q.PCX", file);
  auto t = NewSession(25);
  const auto dac = t->gfx.dac;
  EXPECT_EQ(GfxShowPcx(t->gfx, "Q.PCX", 0), 0);
  EXPECT_EQ(t->gfx.dac, dac);
  const auto& px = t->platform.video.pixels;
  // The picture lies at the top left, so its first row is also the first 64 pixels of the frame.
  EXPECT_TRUE(std::equal(px.begin(), px.begin() + 64, p.pixels.begin()));
}

TEST_F(PcxTest, RunsMayCrossRowsAndCountZeroDrawsNothing) {
  PcxPicture p;
  p.width = 10;
  p.height = 7;
  // A packet counts to 63 at most, so 70 equal pixels need more than one. A full first run covers
  // six rows of 10 and 3 pixels of the seventh.
  p.pixels.assign(70, 9);
  p.runs_cross_rows = true;
  std::string file = MakePcx(p);
  // The value byte must be consumed with its marker; read as a literal, the 5 would appear as a
  // pixel and shift the rest.
  file.insert(128, std::string("\xC0\x05", 2));  // a run of no bytes
  WriteFile("P.PCX", file);
  auto s = NewSession(25);
  EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 1), 0);
  EXPECT_EQ(s->platform.video.pixels, Expected(*s, p, 0, 0));
}

TEST_F(PcxTest, ATruncatedRasterKeepsTheRowsDecoded) {
  PcxPicture p;
  p.width = 16;
  p.height = 10;
  p.pixels = Pattern(16, 10, 256, 3);
  for (auto& v : p.pixels) v &= 0x3F;  // literals only: a byte a pixel
  const std::string file = MakePcx(p);
  // The header, four full rows of 16 and 5 bytes of the fifth are kept. The unfinished row is not
  // drawn, yet the show still reports success.
  WriteFile("P.PCX", file.substr(0, 128 + 16 * 4 + 5));
  auto s = NewSession(25);
  EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 1), 0);
  EXPECT_EQ(s->platform.video.pixels, Expected(*s, p, 0, 0, 4));
}

TEST_F(PcxTest, PicturesAreClippedToTheScreen) {
  PcxPicture p;
  p.width = 300;
  p.height = 200;
  p.pixels = Pattern(300, 200, 256, 5);
  WriteFile("P.PCX", MakePcx(p));
  // The second place hides 120 columns and 50 rows. At the third the picture ends at column -700,
  // so the expected frame is blank and the show still succeeds.
  const std::pair<int, int> places[] = {{500, 400}, {-120, -50}, {-1000, 10}};
  for (const auto& [x, y] : places) {
    auto s = NewSession(25);
    GfxMoveTo(s->gfx, x, y);
    EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 3), 0);
    EXPECT_EQ(s->platform.video.pixels, Expected(*s, p, x, y)) << x << "," << y;
  }
}

// A picture of more colours than the mode keeps each pixel's low bits, up to
// the last pixel of a row of any length, wherever the row is cut.
TEST_F(PcxTest, PixelsBeyondTheModesColoursKeepTheirLowBits) {
  // The odd widths and negative x values start and end rows away from multiples of 8: 29 pixels at
  // -3 leave 26 to see.
  const struct {
    int mode, colours, width, x;
  } cases[] = {{16, 16, 13, 5}, {16, 16, 29, -3}, {6, 2, 17, 0}, {4, 4, 8, -1}};
  for (const auto& c : cases) {
    auto s = NewSession(c.mode);
    ASSERT_EQ(GfxGetMode(s->gfx), c.mode);
    PcxPicture p;
    p.width = c.width;
    p.height = 3;
    p.pixels = Pattern(p.width, p.height, 256, 3);
    WriteFile("P.PCX", MakePcx(p));
    GfxMoveTo(s->gfx, c.x, 2);
    EXPECT_EQ(GfxShowPcx(s->gfx, "P.PCX", 3), 0);
    std::vector<uint8_t> want = Expected(*s, p, c.x, 2);
    // Each colour count is a power of two, so the remainder is the low bits: with 16 colours 0xAB
    // becomes 0x0B. Background zeros stay zero.
    for (uint8_t& v : want) v = static_cast<uint8_t>(v % c.colours);
    EXPECT_EQ(s->platform.video.pixels, want) << "mode " << c.mode << ", width " << c.width;
  }
}

TEST_F(PcxTest, BadFilesShowNothing) {
  PcxPicture good;
  good.width = 8;
  good.height = 8;
  good.pixels = Pattern(8, 8, 256);
  const std::string ok = MakePcx(good);
  // Each call changes a fresh copy of the good file, overwriting consecutive bytes from offset
  // `at`, so a case differs from a valid file only where it says.
  auto patched = [&](int at, std::initializer_list<uint8_t> bytes) {
    std::string f = ok;
    for (uint8_t b : bytes) f[at++] = static_cast<char>(b);
    return f;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Header words are little-endian with the low byte first, and the corners are inclusive: an xmax
  // of 0x1000 from an xmin of 0 makes 4097 columns. Eight pixels of 8 bits need 8 line bytes, so 7
  // is refused.
  const Case cases[] = {
      {"empty", ""},
      {"header cut short", ok.substr(0, 127)},
      {"not a PCX", patched(0, {11})},
      {"not run-length encoded", patched(2, {0})},
      {"version 6", patched(1, {6})},
      {"4 bits in 3 planes", patched(3, {4}).replace(65, 1, 1, '\x03')},
      {"3 bits a pixel", patched(3, {3})},
      {"5 planes", patched(65, {5})},
      {"8 bits in 3 planes", patched(65, {3})},
      {"xmax below xmin", patched(4, {9, 0, 8, 0})},
      {"65535 x 65535", patched(4, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"4097 wide", patched(8, {0x00, 0x10})},
      {"line bytes too few", patched(66, {7, 0})},
  };
  for (const Case& c : cases) {
    auto s = NewSession(25);
    WriteFile("P.PCX", c.bytes);
    EXPECT_NE(GfxShowPcx(s->gfx, "P.PCX", 0), 0) << c.what;
    EXPECT_EQ(LitPixels(*s).size(), 0u) << c.what;
  }
  auto s = NewSession(25);
  EXPECT_NE(GfxShowPcx(s->gfx, "MISSING.PCX", 0), 0);
  // Random bytes behind a plausible header never go wrong.
  for (int seed = 1; seed <= 50; ++seed) {
    std::string f;
    for (uint8_t b : Pattern(600, 1, 256, seed)) f.push_back(static_cast<char>(b));
    f[0] = 10;
    f[2] = 1;
    WriteFile("R.PCX", f);
    // The seed's remainder goes through all four flag combinations. Either result is acceptable
    // for such bytes, so none is compared.
    GfxShowPcx(s->gfx, "R.PCX", seed % 4);
    WriteFile("R.PCX", std::string(ok.substr(0, 128)) + f);
    GfxShowPcx(s->gfx, "R.PCX", seed % 4);
  }
}

}  // namespace
}  // namespace talpa::test

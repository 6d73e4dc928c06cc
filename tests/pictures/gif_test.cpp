// GIF display: placement, interlacing, colour tables, clipping and bad files.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/gif_decode.h"
#include "gfx/picture_show.h"
#include "pictures/picture_files.h"
#include "text/text_fixture.h"

namespace talpa::test {
namespace {

// Builds GIF files in memory with MakeGif, sometimes patches or cuts their bytes, and shows them
// in sessions made for the purpose to check the screen, the palette and the verdict. Files reach
// the player either by name, through WriteFile and GfxShowGif, or as raw bytes through
// GfxShowGifBytes, whose reason for refusing must match the one from gif::Describe. Expected
// rebuilds the whole screen from the image's own pixels, so a comparison with it also catches
// pixels drawn where none belong.
class GifTest : public ScriptDirTest {
 protected:
  // The frame expected when `im` of a file placed at (x, y) lands, cut to
  // `visible_w` x `visible_h` of the image.
  static std::vector<uint8_t> Expected(const Session& s, const GifImage& im, int x, int y,
                                       int visible_w = 1 << 30, int visible_h = 1 << 30) {
    const VideoMemory& v = s.platform.video;
    std::vector<uint8_t> frame(v.pixels.size(), 0);
    for (int r = 0; r < std::min(im.height, visible_h); ++r) {
      for (int c = 0; c < std::min(im.width, visible_w); ++c) {
        const int fx = x + im.left + c, fy = y + im.top + r;
        // Pixels off the screen are dropped one by one; without the test on fx, column width_px
        // would wrap round to column 0 of the next row.
        if (fx < 0 || fy < 0 || fx >= v.width_px || fy >= v.height_px) continue;
        frame[static_cast<std::size_t>(fy) * v.width_px + fx] =
            im.pixels[static_cast<std::size_t>(r) * im.width + c];
      }
    }
    return frame;
  }
};

// The casts wrap red and blue at 256, but green falls by one at each step, so even 256 entries all
// differ. The salt shifts red and blue only, which tells two tables of one size apart.
std::vector<Rgb> Ramp(int n, int salt) {
  std::vector<Rgb> c;
  for (int i = 0; i < n; ++i) {
    c.push_back({static_cast<uint8_t>(i * 4 + salt), static_cast<uint8_t>(255 - i),
                 static_cast<uint8_t>(i * 16 + salt)});
  }
  return c;
}

GifPicture OneImage(int sw, int sh, GifImage im, std::vector<Rgb> global) {
  GifPicture p;
  p.screen_width = sw;
  p.screen_height = sh;
  p.global_palette = std::move(global);
  p.images.push_back(std::move(im));
  return p;
}

// The pixels in `im` stay in display order whether or not the file is interlaced, so one Expected
// serves both. Flags 3 add the bit 2 that places the picture at the current position: with the
// image's own offset of (7, 5) its corner lands at (107, 55).
TEST_F(GifTest, ImagesLandAtTheirPositionInterlacedOrNot) {
  for (const bool interlaced : {false, true}) {
    for (const bool v89a : {false, true}) {
      GifImage im{7, 5, 33, 29, interlaced, Pattern(33, 29, 256, 7), {}};
      GifPicture p = OneImage(60, 50, im, Ramp(256, 1));
      p.version_89a = v89a;
      p.control_extension = v89a;
      WriteFile("P.GIF", MakeGif(p));
      auto s = NewSession(25);
      EXPECT_EQ(GfxShowGif(s->gfx, "P.GIF", 1), 0);
      EXPECT_EQ(s->platform.video.pixels, Expected(*s, im, 0, 0)) << interlaced << v89a;
      auto moved = NewSession(25);
      GfxMoveTo(moved->gfx, 100, 50);
      EXPECT_EQ(GfxShowGif(moved->gfx, "P.GIF", 3), 0);
      EXPECT_EQ(moved->platform.video.pixels, Expected(*moved, im, 100, 50));
    }
  }
}

// The two tables differ by 97 in red and blue, enough to survive the cut to the DAC's 6 bits: for
// entry 5 the local red is 23, stored as 5, while the global 120 would be stored as 30.
TEST_F(GifTest, LocalTableWinsOverTheGlobalOne) {
  GifImage im{0, 0, 16, 2, false, Pattern(16, 2, 16), Ramp(16, 3)};
  WriteFile("P.GIF", MakeGif(OneImage(16, 2, im, Ramp(16, 100))));
  auto s = NewSession(25);
  EXPECT_EQ(GfxShowGif(s->gfx, "P.GIF", 0), 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(s->gfx.dac[i][0], im.local_palette[i].r >> 2) << i;
    EXPECT_EQ(s->gfx.dac[i][2], im.local_palette[i].b >> 2) << i;
  }
  auto ega = NewSession(16);  // nearest EGA colours in the EGA modes
  const std::vector<Rgb> exact{{0, 0, 0}, {0xFF, 0x55, 0}, {0x55, 0xFF, 0xAA}, {0xAA, 0xAA, 0xAA}};
  GifImage im4{0, 0, 4, 1, false, {0, 1, 2, 3}, {}};
  WriteFile("E.GIF", MakeGif(OneImage(4, 1, im4, exact)));
  EXPECT_EQ(GfxShowGif(ega->gfx, "E.GIF", 0), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ega->platform.video.palette[i].r, exact[i].r) << i;
    EXPECT_EQ(ega->platform.video.palette[i].g, exact[i].g) << i;
    EXPECT_EQ(ega->platform.video.palette[i].b, exact[i].b) << i;
  }
  // Flag 1 keeps the palette for PCX pictures only: the GIF's table still loads.
  auto kept = NewSession(25);
  EXPECT_EQ(GfxShowGif(kept->gfx, "P.GIF", 1), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kept->gfx.dac[i][0], im.local_palette[i].r >> 2) << i;
}

// Shrinks the global table of a file written with 4 colours to 2 entries, so
// that the raster holds indices beyond the table.
std::string ShrinkGlobalTable(std::string f) {
  // The low three bits of byte 10 hold n for a table of 2 to the power n + 1 entries, so 0 means
  // two. The table starts at byte 13; its first 6 bytes stay and the 6 of entries 2 and 3 go.
  f[10] = static_cast<char>((static_cast<uint8_t>(f[10]) & ~7) | 0);
  f.erase(13 + 6, 6);
  return f;
}
// Bit 7 of byte 10 announces the global table. `entries` must be the size the file was written
// with, or the image descriptor would no longer follow the header directly.
std::string DropGlobalTable(std::string f, int entries) {
  f[10] = static_cast<char>(static_cast<uint8_t>(f[10]) & 0x7F);
  f.erase(13, static_cast<std::size_t>(3 * entries));
  return f;
}

TEST_F(GifTest, IndicesBeyondTheTableCountAsZero) {
  GifImage im{0, 0, 4, 1, false, {0, 1, 2, 3}, {}};
  WriteFile("P.GIF", ShrinkGlobalTable(MakeGif(OneImage(4, 1, im, Ramp(4, 0)))));
  auto s = NewSession(16);
  GfxSetColor(s->gfx, 0);
  EXPECT_EQ(GfxShowGif(s->gfx, "P.GIF", 0), 0);
  const auto& px = s->platform.video.pixels;
  EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 0}));
}

// With no table there is no limit to hold the indices to, so 2 and 3 reach the screen unchanged,
// unlike with the two-entry table above.
TEST_F(GifTest, WithoutATableThePaletteStays) {
  GifImage im{0, 0, 4, 1, false, {0, 1, 2, 3}, {}};
  WriteFile("P.GIF", DropGlobalTable(MakeGif(OneImage(4, 1, im, Ramp(4, 0))), 4));
  auto s = NewSession(16);
  const auto registers = s->gfx.ega_registers;
  EXPECT_EQ(GfxShowGif(s->gfx, "P.GIF", 0), 0);
  EXPECT_EQ(s->gfx.ega_registers, registers);
  const auto& px = s->platform.video.pixels;
  EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(GifTest, LargePicturesAreClippedToTheFileScreenAndOurs) {
  // Interlaced, so each decoded row's place depends on the file's full 600 rows, not on how many
  // of them the screen can show.
  GifImage big{0, 0, 800, 600, true, Pattern(800, 600, 16, 9), {}};
  WriteFile("B.GIF", MakeGif(OneImage(800, 600, big, Ramp(16, 0))));
  auto s = NewSession(16);
  EXPECT_EQ(GfxShowGif(s->gfx, "B.GIF", 1), 0);
  EXPECT_EQ(s->platform.video.pixels, Expected(*s, big, 0, 0));

  GifImage over{10, 5, 20, 20, false, Pattern(20, 20, 16, 4), {}};  // beyond its 20 x 20 screen
  WriteFile("O.GIF", MakeGif(OneImage(20, 20, over, Ramp(16, 0))));
  auto t = NewSession(16);
  EXPECT_EQ(GfxShowGif(t->gfx, "O.GIF", 1), 0);
  // The image starts at (10, 5) on a 20 x 20 screen, which leaves 20 - 10 = 10 columns and 20 - 5
  // = 15 rows to see.
  EXPECT_EQ(t->platform.video.pixels, Expected(*t, over, 0, 0, 10, 15));
}

TEST_F(GifTest, ATruncatedFileKeepsItsFirstRows) {
  GifImage im{0, 0, 64, 64, false, Pattern(64, 64, 256, 2), {}};
  const std::string f = MakeGif(OneImage(64, 64, im, Ramp(256, 0)));
  // The header and the 256-entry table take 13 + 768 bytes, so the cut falls in the image data.
  // Just where depends on how well the rows packed, hence only the first and last rows are
  // checked.
  WriteFile("T.GIF", f.substr(0, f.size() / 2));
  auto s = NewSession(25);
  GfxShowGif(s->gfx, "T.GIF", 1);
  const auto& px = s->platform.video.pixels;
  EXPECT_TRUE(std::equal(im.pixels.begin(), im.pixels.begin() + 64, px.begin()));
  EXPECT_EQ(px[static_cast<std::size_t>(63) * 640], 0);  // the last row never came
}

TEST_F(GifTest, BadFilesShowNothing) {
  GifImage im{0, 0, 8, 8, false, Pattern(8, 8, 16), {}};
  const std::string ok = MakeGif(OneImage(8, 8, im, Ramp(16, 0)));
  auto patched = [&](std::size_t at, std::initializer_list<uint8_t> bytes) {
    std::string f = ok;
    for (uint8_t b : bytes) f[at++] = static_cast<char>(b);
    return f;
  };
  // Offsets from here: width at +5, height at +7, both low byte first, and the LZW code size at
  // +10, as there is no local table.
  const std::size_t desc = 13 + 3 * 16;  // the image descriptor follows the table
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"signature only", "GIF89a"},
      {"no image", ok.substr(0, desc) + ";"},
      {"screen 65535 x 65535", patched(6, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"screen 0 x 0", patched(6, {0, 0, 0, 0})},
      {"image 65535 x 65535", patched(desc + 5, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"image 0 wide", patched(desc + 5, {0, 0})},
      {"not a GIF", "PNG but not really a picture at all"},
  };
  // Should the writer ever put an extension before the image, the patches would hit the wrong
  // bytes; this stops the test first.
  ASSERT_EQ(ok[desc], ',');
  for (const Case& c : cases) {
    auto s = NewSession(16);
    WriteFile("P.GIF", c.bytes);
    EXPECT_NE(GfxShowGif(s->gfx, "P.GIF", 0), 0) << c.what;
    EXPECT_EQ(LitPixels(*s).size(), 0u) << c.what;
  }
  auto s = NewSession(16);
  EXPECT_NE(GfxShowGif(s->gfx, "MISSING.GIF", 0), 0);
  // Noise after an intact descriptor stands in for the code size, block lengths and codes. The
  // outcome is left open, since some noise may decode; the calls just have to return. `seed % 4`
  // runs through all four flag values, in one session throughout.
  for (int seed = 1; seed <= 50; ++seed) {
    std::string f = ok.substr(0, desc + 10);
    for (uint8_t b : Pattern(400, 1, 256, seed)) f.push_back(static_cast<char>(b));
    WriteFile("R.GIF", f);
    GfxShowGif(s->gfx, "R.GIF", seed % 4);
  }
}

TEST_F(GifTest, EachRefusalSaysWhy) {
  GifImage im{0, 0, 8, 8, false, Pattern(8, 8, 16), {}};
  const std::string ok = MakeGif(OneImage(8, 8, im, Ramp(16, 0)));
  auto patched = [&](std::size_t at, std::initializer_list<uint8_t> bytes) {
    std::string f = ok;
    for (uint8_t b : bytes) f[at++] = static_cast<char>(b);
    return f;
  };
  const std::size_t desc = 13 + 3 * 16;
  using picture::Refusal;
  struct Case {
    std::string bytes;
    Refusal refusal;
    const char* reason;
  };
  // 0x88, 0x13 is 0x1388 = 5000, low byte first. The last case keeps the code size, a block length
  // and two data bytes: 16 bits hold at most three 5-bit codes, too few to fill a row of 8 pixels,
  // so no row is complete.
  const Case cases[] = {
      {"", Refusal::kUnknownFormat, "empty file, not a GIF picture"},
      {"PNG but not really a picture at all", Refusal::kUnknownFormat, "not a GIF picture"},
      {"GIF89a", Refusal::kDamaged, "GIF cut short in its header"},
      {ok.substr(0, desc) + ";", Refusal::kDamaged, "GIF without an image"},
      {patched(6, {0x88, 0x13}), Refusal::kTooLarge,
       "GIF screen of 5000 x 8 pixels is larger than 4096 x 4096"},
      {patched(6, {0, 0}), Refusal::kDamaged, "GIF screen of 0 x 8 pixels"},
      {patched(desc + 5, {0x88, 0x13}), Refusal::kTooLarge,
       "GIF image of 5000 x 8 pixels is larger than 4096 x 4096"},
      {patched(desc + 10, {11}), Refusal::kDamaged,
       "GIF image with an LZW code size of 11 (at most 8)"},
      {ok.substr(0, desc + 14), Refusal::kPartial, "the image data ends after 0 of 8 rows"},
  };
  ASSERT_EQ(ok[desc], ',');
  for (const Case& c : cases) {
    auto s = NewSession(25);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                         c.bytes.size());
    const picture::Verdict v = GfxShowGifBytes(s->gfx, bytes, 0);
    EXPECT_EQ(v.refusal, c.refusal) << c.reason;
    EXPECT_EQ(v.why.reason, c.reason);
    EXPECT_EQ(gif::Describe(bytes).verdict.why.reason, c.reason) << "the same for info";
  }
}

TEST_F(GifTest, InfoCountsFramesAndSeesInterlace) {
  GifPicture p = OneImage(16, 16, GifImage{2, 3, 8, 9, true, Pattern(8, 9, 16), {}}, Ramp(16, 0));
  p.images.push_back(GifImage{0, 0, 4, 4, false, Pattern(4, 4, 16), {}});
  p.images.push_back(GifImage{0, 0, 4, 4, false, Pattern(4, 4, 16), {}});
  const std::string f = MakeGif(p);
  const picture::PictureInfo info =
      gif::Describe({reinterpret_cast<const uint8_t*>(f.data()), f.size()});
  EXPECT_TRUE(info.verdict.Whole()) << info.verdict.why.reason;
  EXPECT_EQ(info.frames, 3);
  EXPECT_TRUE(info.interlaced);
  // The later frames are 4 x 4 at (0, 0) and not interlaced, so these values can only come from
  // the first one, while the frame count covers all three.
  EXPECT_EQ(info.x0, 2);
  EXPECT_EQ(info.y0, 3);
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 9);
  EXPECT_EQ(info.colours, 16);
  EXPECT_EQ(info.palette, picture::PaletteKind::kGifGlobal);
}

TEST_F(GifTest, OurLzwDecoderReadsWhatGiflibWrites) {
  // Noise fills the code table many times over (giflib clears it when full);
  // runs make strings hundreds of bytes long; every table size from 2 colours.
  int seed = 1;
  // 3 and 100 are no powers of two, so their tables have to be padded to 4 and 128 entries in the
  // file.
  for (const int colours : {2, 3, 4, 16, 100, 256}) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 1}, {7, 3}, {640, 48}, {301, 211}}) {
      for (const bool runs : {false, true}) {
        SCOPED_TRACE(std::to_string(colours) + " colours, " + std::to_string(w) + " x " +
                     std::to_string(h) + (runs ? ", runs" : ", noise"));
        std::vector<uint8_t> px = Pattern(w, h, colours, ++seed);
        if (runs) {
          // Runs of 97 equal pixels do not divide any of the wider rows evenly, so they carry on
          // across row ends.
          for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = static_cast<uint8_t>((i / 97) % colours);
        }
        // The seed grows by one a case, so every third file is interlaced, noise and runs in turn.
        GifImage im{0, 0, w, h, seed % 3 == 0, px, {}};
        const std::string f = MakeGif(OneImage(w, h, im, Ramp(colours, 0)));
        auto s = NewSession(25);
        const picture::Verdict v =
            GfxShowGifBytes(s->gfx, {reinterpret_cast<const uint8_t*>(f.data()), f.size()}, 1);
        EXPECT_TRUE(v.Whole()) << v.why.reason;
        EXPECT_EQ(s->platform.video.pixels, Expected(*s, im, 0, 0));
      }
    }
  }
}

}  // namespace
}  // namespace talpa::test

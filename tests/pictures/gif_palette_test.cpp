// H, Hy and Hn with a GIF: the GIF always brings its own palette, in a
// 256-colour and in a 16-colour mode; Hy keeps the palette for a PCX only.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/gfx.h"
#include "pictures/picture_files.h"
#include "text/text_fixture.h"

namespace talpa::test {
namespace {

class GifPaletteTest : public ScriptDirTest {};

TEST_F(GifPaletteTest, AGifAlwaysBringsItsOwnPalette) {
  // 256 colours: entry 100 of the GIF differs from the mode's entry 100.
  std::vector<Rgb> colours(256, Rgb{8, 8, 8});
  colours[100] = {100, 155, 188};
  GifPicture vga;
  vga.screen_width = 8;
  vga.screen_height = 2;
  vga.global_palette = colours;
  vga.images = {GifImage{0, 0, 8, 2, false, Pattern(8, 2, 256), {}}};
  WriteFile("VGA.GIF", MakeGif(vga));
  // 16 colours: EGA colours, which the EGA palette holds exactly.
  const std::vector<Rgb> ega_colours{
      {0, 0, 0}, {0xFF, 0x55, 0}, {0x55, 0xFF, 0xAA}, {0xAA, 0, 0xAA}};
  GifPicture ega;
  ega.screen_width = 4;
  ega.screen_height = 1;
  ega.global_palette = ega_colours;
  ega.images = {GifImage{0, 0, 4, 1, false, {0, 1, 2, 3}, {}}};
  WriteFile("EGA.GIF", MakeGif(ega));

  for (const char* line : {"H VGA.GIF", "HyVGA.GIF", "HnVGA.GIF 10 10", "HYVGA.GIF"}) {
    auto s = NewSession(25);
    ASSERT_NE(s->gfx.dac[100][0], 100 >> 2) << "the mode's own entry must differ";
    Run(*s, std::string(line) + "\r\n");
    EXPECT_EQ(s->gfx.dac[100][0], 100 >> 2) << line;
    EXPECT_EQ(s->gfx.dac[100][1], 155 >> 2) << line;
    EXPECT_EQ(s->gfx.dac[100][2], 188 >> 2) << line;
  }
  for (const char* line : {"H EGA.GIF", "HyEGA.GIF", "HnEGA.GIF 5 5"}) {
    auto s = NewSession(16);
    Run(*s, std::string(line) + "\r\n");
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(s->platform.video.palette[i].r, ega_colours[i].r) << line << " " << i;
      EXPECT_EQ(s->platform.video.palette[i].g, ega_colours[i].g) << line << " " << i;
      EXPECT_EQ(s->platform.video.palette[i].b, ega_colours[i].b) << line << " " << i;
    }
  }
}

TEST_F(GifPaletteTest, HyStillKeepsThePaletteForAPcx) {
  PcxPicture pcx;
  pcx.bits = 8;
  pcx.planes = 1;
  pcx.width = 8;
  pcx.height = 2;
  pcx.pixels = Pattern(8, 2, 256);
  pcx.vga_palette = std::vector<Rgb>(256, Rgb{100, 155, 188});
  WriteFile("VGA.PCX", MakePcx(pcx));
  auto kept = NewSession(25);
  const auto before = kept->gfx.dac;
  Run(*kept, "HyVGA.PCX\r\n");
  EXPECT_EQ(kept->gfx.dac, before);
  auto own = NewSession(25);
  Run(*own, "H VGA.PCX\r\n");
  EXPECT_EQ(own->gfx.dac[100][1], 155 >> 2);
}

}  // namespace
}  // namespace talpa::test

// The font tool: PSF and BDF fonts to GLY, the GLY glyph table, and the
// player drawing a built font with the same pixels as its source.

#include <gtest/gtest.h>

#include <string>

#include "display/video_mode.h"
#include "gfx/font_addon.h"
#include "gfx/gfx.h"
#include "lib/gly_font.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// A PSF1 font of 256 glyphs 8x8 where glyph c has row r = c ^ (r * 17),
// with "A" blank in its last two rows.
std::string MakePsf1() {
  std::string psf = {0x36, 0x04, 0x00, 0x08};
  for (int c = 0; c < 256; ++c) {
    for (int r = 0; r < 8; ++r) {
      uint8_t row = static_cast<uint8_t>(c ^ (r * 17));
      if (c == 'A' && r >= 6) row = 0;
      if (c == ' ') row = 0;
      psf.push_back(static_cast<char>(row));
    }
  }
  return psf;
}

const char* kBdf =
    "STARTFONT 2.1\n"
    "FONT test\n"
    "SIZE 8 75 75\n"
    "FONTBOUNDINGBOX 6 8 0 -2\n"
    "STARTPROPERTIES 2\nFONT_ASCENT 6\nFONT_DESCENT 2\nENDPROPERTIES\n"
    "CHARS 2\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n"
    "20\n50\n88\nF8\n88\n88\nENDCHAR\n"
    "STARTCHAR g\nENCODING 103\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 4 5 0 -2\nBITMAP\n"
    "70\n90\n70\n10\nE0\nENDCHAR\n"
    "ENDFONT\n";

TEST(FontTool, PsfBuildsAGlyThatThePlayerDrawsLikeTheSource) {
  const std::string dir = test::MakeTempDir("fonttool");
  test::WriteFile(dir + "/src.psf", MakePsf1());
  const auto r = test::RunCommand(test::ToolPath("talpa-font"),
                                  {"build", "--fixed", "src.psf", "FIX.GLY"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;

  auto s = test::MakeTestSession();
  SetVideoMode(*s, 16);
  ASSERT_GT(FontLoad(s->gfx, dir + "/FIX.GLY"), 0);
  FontJustify(s->gfx, -1, -1);
  GfxSetColor(s->gfx, 15);
  const std::string text = "AZ";
  GfxMoveTo(s->gfx, 100, 100);
  FontDrawText(s->gfx, text, 2);
  // "A" has two blank rows at the bottom: the baseline lifts it by two, so
  // row 0 of the glyph lands on y = 100 - 7 + 2.
  const std::string psf = MakePsf1();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int ch = static_cast<unsigned char>(text[i]);
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = static_cast<uint8_t>(psf[4 + ch * 8 + row]);
      for (int col = 0; col < 8; ++col) {
        const int want = (bits >> (7 - col)) & 1 ? 15 : 0;
        EXPECT_EQ(GfxGetPixel(s->gfx, 100 + 8 * static_cast<int>(i) + col, 100 - 7 + 2 + row), want)
            << "char " << text[i] << " row " << row << " col " << col;
      }
    }
  }
}

TEST(FontTool, ProportionalGlyphsTrimBlankColumns) {
  tools::SourceFont src;
  std::string error;
  const std::string dir = test::MakeTempDir("fonttool-bdf");
  test::WriteFile(dir + "/t.bdf", kBdf);
  ASSERT_TRUE(tools::LoadBdf(dir + "/t.bdf", src, error)) << error;
  EXPECT_EQ(src.cell_height, 8);
  tools::GlyFont font;
  ASSERT_TRUE(tools::BuildGly(src, false, font, error)) << error;
  EXPECT_EQ(font.glyphs['A' - 32].width, 6);  // 5 columns and one of spacing
  EXPECT_EQ(font.glyphs['g' - 32].width, 5);
  EXPECT_EQ(font.glyphs[' ' - 32].width, 3);  // half the cell
  EXPECT_EQ(tools::GlyBaseline(font), 2);     // the descent
  // The descender of "g" reaches the cell's bottom row.
  const auto& g = font.glyphs['g' - 32];
  EXPECT_NE(g.bitmap[7], 0);
}

TEST(FontTool, InfoPrintsTheGlyphTable) {
  const std::string dir = test::MakeTempDir("fonttool-info");
  test::WriteFile(dir + "/t.bdf", kBdf);
  ASSERT_EQ(
      test::RunCommand(test::ToolPath("talpa-font"), {"build", "t.bdf", "T.GLY"}, dir).exit_code,
      0);
  const auto r = test::RunCommand(test::ToolPath("talpa-font"), {"info", "T.GLY"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("baseline 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  65   A      6      8"), std::string::npos) << r.out;
}

TEST(FontTool, BadInputIsRefusedWithOneLine) {
  const std::string dir = test::MakeTempDir("fonttool-bad");
  test::WriteFile(dir + "/junk.psf", "garbage");
  test::WriteFile(dir + "/short.GLY", std::string(100, '\x01'));
  test::WriteFile(dir + "/src.psf", MakePsf1());
  const std::vector<std::vector<std::string>> cases = {{"build", "junk.psf", "X.GLY"},
                                                       {"build", "missing.psf", "X.GLY"},
                                                       {"info", "short.GLY"},
                                                       {"build", "src.psf", "src.psf"},
                                                       {"build", "--bold", "src.psf", "X.GLY"},
                                                       {"info"}};
  for (const auto& args : cases) {
    const auto r = test::RunCommand(test::ToolPath("talpa-font"), args, dir);
    EXPECT_NE(r.exit_code, 0) << args[1];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(test::ReadFile(dir + "/src.psf"), MakePsf1()) << "the input is never overwritten";
}

}  // namespace
}  // namespace talpa

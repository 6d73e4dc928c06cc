// The t commands in the built-in and loaded fonts, and the stroke commands.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "program/session.h"
#include "script/text.h"
#include "text/gly_file.h"
#include "text/text_fixture.h"
#include "ui/input.h"

namespace talpa::test {
namespace {

// Checks script text by comparing whole frames. RomReference builds a second session in the given
// mode, sets the justification and colour 15, and draws each text with its own GfxMoveTo and
// GfxText, so an equal frame also proves that the command under test drew nothing extra.
class TextCommandTest : public ScriptDirTest {
 protected:
  // The frame of the same text drawn by the kit directly.
  std::vector<uint8_t> RomReference(int mode, int xj, int yj,
                                    const std::vector<std::tuple<int, int, std::string>>& texts) {
    auto ref = NewSession(mode);
    SetJustify(*ref, xj, yj);
    GfxSetColor(ref->gfx, 15);
    for (const auto& [x, y, t] : texts) {
      GfxMoveTo(ref->gfx, x, y);
      GfxText(ref->gfx, t, static_cast<int>(t.size()));
    }
    // The frame is copied out here, because the reference session is destroyed on return.
    return ref->platform.video.pixels;
  }
};

TEST_F(TextCommandTest, TiCentresTheLineOnThePoint) {
  auto s = NewSession();
  Run(*s, "ti100 50 DEFAULT\r\nHello\r\n");
  EXPECT_EQ(s->platform.video.pixels, RomReference(16, 0, 0, {{100, 50, "Hello"}}));
  ASSERT_FALSE(LitPixels(*s).empty());
  const Box b = BoundingBox(LitPixels(*s));
  // Five characters of 8 pixels make 40, so a line centred on 100 covers x 80 to 119. These bounds
  // hold the position down apart from the reference frame, which goes through the same drawing
  // kit.
  EXPECT_GE(b.min_x, 80);
  EXPECT_LE(b.max_x, 119);
  EXPECT_NEAR((b.min_y + b.max_y) / 2.0, 50, 4);
  EXPECT_EQ(s->drawing.CurrentFont, "DEFAULT");
}

TEST_F(TextCommandTest, TlStartsTheLineAtX) {
  auto s = NewSession();
  Run(*s, "tl100 50 DEFAULT\r\nHello\r\n");
  EXPECT_EQ(s->platform.video.pixels, RomReference(16, -1, 0, {{100, 50, "Hello"}}));
  ASSERT_FALSE(LitPixels(*s).empty());
  const Box b = BoundingBox(LitPixels(*s));
  EXPECT_GE(b.min_x, 100);
  // One column of slack, since the first lit column of a glyph need not be the first column of its
  // cell.
  EXPECT_LE(b.min_x, 101);
}

TEST_F(TextCommandTest, TeWritesLinesUntilTildeAndGoesOn) {
  auto s = NewSession();
  Run(*s, "te20 30 DEFAULT\r\nOne\r\nTwo\r\nThree\r\n~\r\nP300 300\r\n");
  // The expected step between lines comes from the session, so the test holds for whatever height
  // the display reports.
  const int h = s->display.LineHeight;
  auto expected =
      RomReference(16, -1, 1, {{20, 30, "One"}, {20, 30 + h, "Two"}, {20, 30 + 2 * h, "Three"}});
  expected[300 * 640 + 300] = 15;  // the line after "~" is the next command
  EXPECT_EQ(s->platform.video.pixels, expected);
}

TEST_F(TextCommandTest, TeSpacesLinesByTheLoadedFontsHeight) {
  // "Yy" is 15 high, so the lines stand 15 apart; each "A" has its top row
  // (8 lit rows above 2 blank ones) on its line's y.
  WriteFile(
      "YY.GLY",
      MakeGly(2, 16,
              {{'A', SolidGlyph(9, 10, 2)}, {'Y', SolidGlyph(8, 13)}, {'y', SolidGlyph(8, 15)}}));
  auto s = NewSession();
  Run(*s, "te20 40 YY\r\nA\r\nA\r\nA\r\n~\r\nP300 300\r\n");
  // The pixel at (300, 300) comes from the P command after "~". The text adds three blocks of 9 x
  // 8 with their tops at y 40, 55 and 70.
  PixelSet expected{{300, 300}};
  for (int line = 0; line < 3; ++line)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 9; ++c) expected.insert({20 + c, 40 + 15 * line + r});
  EXPECT_EQ(LitPixels(*s), expected);
  // The name of the font outlives its glyphs: CurrentFont still says YY after the loaded font has
  // been released.
  EXPECT_EQ(s->drawing.CurrentFont, "YY");
  EXPECT_FALSE(s->drawing.FontLoaded);
}

TEST_F(TextCommandTest, TeWithoutTildeEndsWithTheScript) {
  auto s = NewSession();
  // The script stops right after "Two", with neither a line end nor "~", and that last line must
  // still be drawn.
  Run(*s, "te20 30 DEFAULT\r\nOne\r\nTwo");
  EXPECT_EQ(s->platform.video.pixels,
            RomReference(16, -1, 1, {{20, 30, "One"}, {20, 30 + s->display.LineHeight, "Two"}}));
}

TEST_F(TextCommandTest, FontsThatCannotBeLoadedFallBackToTheBuiltInOne) {
  WriteFile("ABCDEFGHI.GLY", TestFont());  // nine characters cannot name a font
  WriteFile("default.GLY", TestFont());    // names are compared exactly
  const char* names[] = {"ABCDEFGHI", "MISSING", "SHORT"};
  // A whole test font is 2 + 96 + 96 + 96 * 32 = 3266 bytes. Cut to 500, it keeps its size bytes
  // and both tables but only 306 bytes of bitmaps, so the loader has to notice the missing data
  // beyond the header.
  WriteFile("SHORT.GLY", TestFont().substr(0, 500));
  for (const char* name : names) {
    auto s = NewSession();
    Run(*s, std::string("ti100 50 ") + name + "\r\nHello\r\n");
    EXPECT_EQ(s->platform.video.pixels, RomReference(16, 0, 0, {{100, 50, "Hello"}})) << name;
    EXPECT_EQ(s->drawing.CurrentFont, "DEFAULT") << name;
    EXPECT_FALSE(s->drawing.FontLoaded) << name;
  }
  auto s = NewSession();
  // Only the upper-case name means the built-in font, so the lower-case one loads default.GLY from
  // the directory.
  Run(*s, "ti100 50 default\r\nAB\r\n");
  EXPECT_EQ(s->drawing.CurrentFont, "default");
  EXPECT_FALSE(s->drawing.FontLoaded);  // released at the end of the command
  EXPECT_EQ(s->gfx.fonts.current, 0);
  // "A" has 9 x 8 lit pixels and "B" 8 x 12, so 72 + 96 = 168; the built-in glyphs would give
  // another shape.
  EXPECT_EQ(LitPixels(*s).size(), 9u * 8u + 8u * 12u);
}

TEST_F(TextCommandTest, LineHeightFollowsTheFont) {
  std::map<char, GlyGlyph> glyphs{
      {'A', SolidGlyph(9, 10, 2)}, {'Y', SolidGlyph(8, 13)}, {'y', SolidGlyph(8, 15)}};
  WriteFile("YY.GLY", MakeGly(2, 16, glyphs));
  auto s = NewSession();
  // DrawText is called for its font name: YY has to be in use for both measurements that follow,
  // and ReleaseFont lets it go before DEFAULT is chosen.
  DrawText(*s, "", "YY");
  MeasureLineHeight(*s);
  EXPECT_EQ(s->drawing.FontLineHeight, 15);
  // Loaded widths add up glyph by glyph, 9 + 8, while the built-in font below gives 8 + 8.
  EXPECT_EQ(TextWidth(*s, "AY"), 17);
  ReleaseFont(*s);
  DrawText(*s, "", "DEFAULT");
  MeasureLineHeight(*s);
  EXPECT_EQ(s->drawing.FontLineHeight, s->display.LineHeight);
  EXPECT_EQ(TextWidth(*s, "AY"), 16);
}

TEST_F(TextCommandTest, HerculesModePlacesCharactersOnAnEightPixelPitch) {
  Options o;
  o.adapter = Adapter::kHerc;
  auto s = NewSession(11, o);
  // Both sessions ask for mode 11, so a shared fallback to another mode would still give equal
  // frames; this stops the test first.
  ASSERT_EQ(GfxGetMode(s->gfx), 11);
  Run(*s, "ti100 50 DEFAULT\r\nABCDEFGHIJ\r\n");
  auto ref = NewSession(11, o);
  SetJustify(*ref, 0, 0);
  GfxSetColor(ref->gfx, 15);
  const std::string text = "ABCDEFGHIJ";
  // One call per character lets the test fix the pitch itself, from x 60 for "A" to x 132 for "J",
  // and not leave it to GfxText.
  for (int i = 0; i < 10; ++i) {
    GfxMoveTo(ref->gfx, 60 + 8 * i, 50);  // 10 characters: 40 pixels left of x
    GfxText(ref->gfx, text.substr(static_cast<std::size_t>(i), 1), 1);
  }
  EXPECT_EQ(s->platform.video.pixels, ref->platform.video.pixels);
}

TEST_F(TextCommandTest, OtherTLettersDrawNothing) {
  auto s = NewSession();
  // With an unknown letter after t the following line is not taken as text. P10 10 runs as a
  // command and lights the only pixel.
  Run(*s, "tx100 50 DEFAULT\r\nP10 10\r\n");
  EXPECT_EQ(LitPixels(*s), (PixelSet{{10, 10}}));  // the next line is a command
}

TEST_F(TextCommandTest, TvHandsTheWindowFileAndModeByteToTheViewer) {
  WriteFile("TST.GLY", TestFont());
  WriteFile("NOTES.TXT", "First line\r\nSecond line\r\n");
  struct Case {
    int number;  // only its low 8 bits are the mode byte
    bool hints;
  };
  // 266 is 256 + 10 and -246 is -256 + 10, so both leave 10 in the low 8 bits and must act alike;
  // 0 is the case without hints.
  for (const Case c : {Case{266, true}, Case{0, false}, Case{-246, true}}) {
    const std::string tag = std::to_string(c.number);
    // The Esc key is supplied beforehand, as the viewer needs it to finish and let the script go
    // on.
    auto s = NewSession(16, {}, "<Esc>");
    try {
      Run(*s, "tv10 20 300 200 TST\r\n" + tag + " NOTES.TXT\r\nP5 5\r\n");
    } catch (const RunEnd&) {
      // FAIL leaves the test function, so the later cases are not run after this.
      FAIL() << tag << ": the viewer did not end on Esc";
    }
    const LiveTextState& lt = s->livetext;
    EXPECT_EQ(std::vector<int>({lt.X1, lt.Y1, lt.X2, lt.Y2}), std::vector<int>({10, 20, 300, 200}))
        << tag;
    EXPECT_EQ(lt.FileName, "NOTES.TXT") << tag;
    EXPECT_EQ(lt.ShowHints, c.hints) << tag;
    EXPECT_EQ(lt.Speed, 0) << tag;
    EXPECT_EQ(s->drawing.CurrentFont, "TST") << tag;  // selected for the window
    EXPECT_FALSE(s->drawing.FontLoaded) << tag;       // and released after it
    EXPECT_EQ(s->gfx.fonts.current, 0) << tag;
    EXPECT_EQ(s->platform.video.pixels[5 * 640 + 5], 15) << tag;  // the next line is a command
  }
}

PixelSet StrokePixels(Session& s) {
  return LitPixels(s);
}

TEST_F(TextCommandTest, BoldStrokeTextIsDrawnFourTimes) {
  auto plain = NewSession();
  Run(*plain, "f 40 20 0 200 100 15 AB\r\n");
  const PixelSet one = StrokePixels(*plain);
  ASSERT_FALSE(one.empty());
  PixelSet four = one;
  // Bold is the plain text plus copies moved by (1, 0), (1, 1) and (0, 1). The set merges pixels
  // where the copies overlap.
  for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}}) {
    const PixelSet moved = Shifted(one, dx, dy);
    four.insert(moved.begin(), moved.end());
  }
  auto bold = NewSession();
  Run(*bold, "fB40 20 0 200 100 15 AB\r\n");
  EXPECT_EQ(StrokePixels(*bold), four);
  EXPECT_TRUE(bold->drawing.BoldStroke);

  auto after = NewSession();  // a plain f after fB draws once
  Run(*after, "fB40 20 0 200 300 15 AB\r\nf 40 20 0 200 100 15 AB\r\n");
  PixelSet top;
  // The bold text stands around y 300 and the plain one around y 100, so the split at 200 keeps
  // just the second command's pixels.
  for (const auto& p : StrokePixels(*after))
    if (p.second < 200) top.insert(p);
  EXPECT_EQ(top, one);
  EXPECT_EQ(GfxGetColor(after->gfx), 15);  // back to the script's colour
}

TEST_F(TextCommandTest, StrokeSizeAndRatioOfZeroKeepThePreviousOnes) {
  auto s = NewSession();
  // The second command gives 0 for size and ratio and differs otherwise only in x, 400 against
  // 100. It must match the first text moved by 300, and the split at x 250 tells the two apart.
  Run(*s, "f 40 30 0 100 100 14 AB\r\nf 0 0 0 400 100 14 AB\r\n");
  PixelSet left, right;
  for (const auto& p : LitPixels(*s, 14)) (p.first < 250 ? left : right).insert(p);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(Shifted(left, 300, 0), right);
}

TEST_F(TextCommandTest, StrokeTextIsCentredAndSizedInPixels) {
  auto s = NewSession();
  Run(*s, "f 42 20 0 300 150 15 HH\r\n");
  const Box b = BoundingBox(LitPixels(*s));
  EXPECT_NEAR((b.min_x + b.max_x) / 2.0, 300, 1.5);
  EXPECT_NEAR((b.min_y + b.max_y) / 2.0, 150, 1.5);
  EXPECT_NEAR(b.max_y - b.min_y + 1, 42, 2);
  auto wide = NewSession();
  Run(*wide, "f 42 40 0 300 150 15 HH\r\n");  // ratio 40/20: twice as wide
  const Box w = BoundingBox(LitPixels(*wide));
  EXPECT_NEAR(w.max_x - w.min_x, 2 * (b.max_x - b.min_x), 3);
  auto turned = NewSession();
  Run(*turned, "f 42 20 90 300 150 15 HHHH\r\n");  // runs upwards
  const Box t = BoundingBox(LitPixels(*turned));
  // Four letters stacked along the vertical make the box much taller than wide; unturned text
  // would fail this.
  EXPECT_GT(t.max_y - t.min_y, 2 * (t.max_x - t.min_x));
}

TEST_F(TextCommandTest, StrokeTextIsClipped) {
  auto s = NewSession();
  // The first text is huge and centred far off the screen, the second crosses the right edge near
  // x 639. The test asks only that both commands finish and leave something lit.
  Run(*s, "f 30000 20 33 -30000 30000 15 WWWWWWWWWWWWWWWW\r\nf 200 20 0 630 340 15 MM\r\n");
  EXPECT_FALSE(LitPixels(*s).empty());
}

}  // namespace
}  // namespace talpa::test

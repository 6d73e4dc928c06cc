// The bitmap-font add-on: loading rules, baseline, widths, justification and
// the colour-change byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/gfx.h"
#include "text/gly_file.h"
#include "text/text_fixture.h"
#include "ui/input.h"

namespace talpa::test {
namespace {

class FontAddonTest : public ScriptDirTest {};

TEST_F(FontAddonTest, LoadFollowsTheFileRules) {
  // S is the product of the first two MakeGly arguments, the bytes reserved per glyph: 2 * 16 =
  // 32, 34 * 20 = 680, 27 * 26 = 702. A glyph 16 pixels wide needs 2 bytes a row, so 17 rows take
  // 34 bytes and overflow an S of 32, 127 rows take 254 and fit, and 130 rows take 260, over the
  // limit of 255.
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
  };
  const std::map<char, GlyGlyph> ab{{'A', SolidGlyph(9, 10, 2)}, {'B', SolidGlyph(8, 12)}};
  const Case cases[] = {
      {"exact length", MakeGly(2, 16, ab), true},
      {"one byte short", MakeGly(2, 16, ab, -1), false},
      {"bytes after the glyphs", MakeGly(2, 16, ab, 100), true},
      {"S of 680", MakeGly(34, 20, ab), true},
      {"S above 680", MakeGly(27, 26, ab), false},
      {"S of 0", MakeGly(0, 16, {}), false},
      {"glyph beyond S", MakeGly(2, 16, {{'A', SolidGlyph(16, 17)}}), false},
      {"glyph of 254 bytes", MakeGly(20, 20, {{'A', SolidGlyph(16, 127)}}), true},
      {"glyph beyond 255 bytes", MakeGly(20, 20, {{'A', SolidGlyph(16, 130)}}), false},
      {"empty file", "", false},
      {"size bytes only", std::string("\x02\x10", 2), false},
  };
  for (const Case& c : cases) {
    auto s = NewSession();
    WriteFile("F.GLY", c.bytes);
    const int slot = FontLoad(s->gfx, "F.GLY");
    EXPECT_EQ(slot != 0, c.loads) << c.what;
    // Slot 0 means failure, and after a failed load in a fresh session it also means that no font
    // is current.
    EXPECT_EQ(s->gfx.fonts.current, slot) << c.what;
  }
  auto s = NewSession();
  EXPECT_EQ(FontLoad(s->gfx, "MISSING.GLY"), 0);
}

TEST_F(FontAddonTest, OnlyTheFontsBytesAreRead) {
  // A font followed by gigabytes (a sparse file) loads like the font alone,
  // without the rest ever being held in memory.
  WriteFile("BIG.GLY", TestFont());
  // Extends the file to 3 GiB without writing data.
  std::filesystem::resize_file("BIG.GLY", std::uintmax_t{3} << 30);
  auto s = NewSession();
  ASSERT_EQ(FontLoad(s->gfx, "BIG.GLY"), 1);
  EXPECT_EQ(FontTextWidth(s->gfx, "AB", 2), 17);
  // 192 bytes of tables plus 96 glyphs of 32 bytes, 3264 in total, however long the file is.
  EXPECT_EQ(s->gfx.fonts.slots[0].block.size(), 192u + 96u * 32u);
}

TEST_F(FontAddonTest, ThirtyTwoSlotsThenFull) {
  auto s = NewSession();
  WriteFile("F.GLY", TestFont());
  for (int i = 1; i <= 32; ++i) ASSERT_EQ(FontLoad(s->gfx, "F.GLY"), i);
  // A load into full slots fails and leaves the current font as it was.
  EXPECT_EQ(FontLoad(s->gfx, "F.GLY"), 0);
  EXPECT_EQ(s->gfx.fonts.current, 32);
  // 0 and 33 lie just outside the slots 1 to 32 and must change nothing.
  FontFree(s->gfx, 0);
  FontFree(s->gfx, 33);
  EXPECT_EQ(s->gfx.fonts.current, 32);
  FontFree(s->gfx, 5);
  // The freed slot is reused, and loading makes it current, which the next free relies on.
  EXPECT_EQ(FontLoad(s->gfx, "F.GLY"), 5);
  FontFree(s->gfx, 5);  // the current one: no font is current
  EXPECT_EQ(FontTextWidth(s->gfx, "AB", 2), 0);
  FontFree(s->gfx, -1);
  // Slot 5 was the only free one before the call with -1. Getting 1 back shows that -1 released
  // slot 1 too; had it been ignored, the result would be 5.
  EXPECT_EQ(FontLoad(s->gfx, "F.GLY"), 1);
}

TEST_F(FontAddonTest, MeasuresSkipColourChangesAndIgnoredBytes) {
  auto s = NewSession();
  WriteFile("F.GLY", TestFont());
  ASSERT_EQ(FontLoad(s->gfx, "F.GLY"), 1);
  EXPECT_EQ(FontTextWidth(s->gfx, "AB", 2), 17);
  // The literal is split because B is a hex digit and would otherwise become part of the escape.
  // Byte 0x7F and the colour after it add no width, so this is still 9 + 8 = 17.
  EXPECT_EQ(FontTextWidth(s->gfx,
                          "A\x7f\x04"
                          "B",
                          4),
            17);
  // Bytes 0x01, 0x80 and 0xFF have no glyph and add no width.
  EXPECT_EQ(FontTextWidth(s->gfx,
                          "A\x01\x80\xff"
                          "B",
                          5),
            17);
  EXPECT_EQ(FontTextWidth(s->gfx, "AB", 1), 9);
  EXPECT_EQ(FontTextWidth(s->gfx, "AB", 0), 0);
  EXPECT_EQ(FontTextWidth(s->gfx, "AB", 99), 17);  // never past the text
  // The tallest glyph counts: B with 12 rows, not A with 10.
  EXPECT_EQ(FontTextHeight(s->gfx, "AB", 2), 12);
  EXPECT_EQ(FontTextHeight(s->gfx,
                           "\x7f"
                           "B",
                           2),
            0);  // B is the colour number
  EXPECT_EQ(s->gfx.fonts.slots[0].baseline, 2);
}

// Expected pixels of the test font's "A" (9 x 8 lit rows above 2 blank ones)
// and "B" (8 x 12) with the text's lower-left glyph corner at (x, y).
PixelSet ExpectedAB(int x, int y, bool a, bool b) {
  // Rows count upwards from the bottom while screen y grows downwards, hence `y - r`. B starts 9
  // columns to the right, the width of A.
  PixelSet p;
  for (int r = 2; r < 10 && a; ++r)
    for (int c = 0; c < 9; ++c) p.insert({x + c, y - r});
  for (int r = 0; r < 12 && b; ++r)
    for (int c = 0; c < 8; ++c) p.insert({x + 9 + c, y - r});
  return p;
}

TEST_F(FontAddonTest, CentredTextStartsHalfItsWidthLeft) {
  WriteFile("TST.GLY", TestFont());
  auto s = NewSession();
  // With integer division the start is 100 - 8 = 92 across and 50 + 2 + 4 = 56 down.
  Run(*s, "ti100 50 TST\r\nAB\r\n");
  // x: 100 - (17 - 1) / 2; y: 50 + baseline 2 + (12 - 2 - 1) / 2.
  EXPECT_EQ(LitPixels(*s), ExpectedAB(92, 56, true, true));
}

TEST_F(FontAddonTest, ByteOneTwentySevenChangesTheColour) {
  WriteFile("TST.GLY", TestFont());
  auto s = NewSession();
  Run(*s,
      "ti100 50 TST\r\nA\x7f\x04"
      "B\r\n");
  // Both letters stand where they do without the colour change, so the two extra bytes must not
  // shift the centring.
  EXPECT_EQ(LitPixels(*s, 15), ExpectedAB(92, 56, true, false));
  EXPECT_EQ(LitPixels(*s, 4), ExpectedAB(92, 56, false, true));
}

TEST_F(FontAddonTest, LeftBottomTextKeepsTheStartingLine) {
  WriteFile("TST.GLY", TestFont());
  auto s = NewSession();
  ASSERT_EQ(FontLoad(s->gfx, "TST.GLY"), 1);
  SetJustify(*s, -1, -1);
  GfxSetColor(s->gfx, 15);
  GfxMoveTo(s->gfx, 10, 20);
  FontDrawText(s->gfx, "AB", 2);
  // Drawing moves the position right by the text width, 10 + 17, and leaves y alone.
  EXPECT_EQ(GfxGetX(s->gfx), 27);
  EXPECT_EQ(GfxGetY(s->gfx), 20);
  // The glyph corner lies the baseline of 2 below y, at 22; the two blank rows of A put its lowest
  // lit row back on 20.
  EXPECT_EQ(LitPixels(*s), ExpectedAB(10, 22, true, true));  // bottom of "A" on y
}

TEST_F(FontAddonTest, GlyphsAreClippedToTheFrame) {
  WriteFile("TST.GLY", TestFont());
  auto s = NewSession();
  ASSERT_EQ(FontLoad(s->gfx, "TST.GLY"), 1);
  SetJustify(*s, -1, -1);
  GfxSetColor(s->gfx, 15);
  // The first three corners put the text wholly outside the 640 x 350 frame; only the last leaves
  // a part visible.
  const std::pair<int, int> corners[] = {{635, 360}, {-100, -100}, {30000, 30000}, {-5, 3}};
  for (const auto& [x, y] : corners) {
    GfxMoveTo(s->gfx, x, y);
    FontDrawText(s->gfx, "AB", 2);
  }
  PixelSet visible;
  // The corner is y 3 plus baseline 2, so 5. Clipping at the left and top keeps columns 0 to 3 of
  // A and the whole width of B.
  for (const auto& [x, y] : ExpectedAB(-5, 5, true, true)) {
    if (x >= 0 && x < 640 && y >= 0 && y < 350) visible.insert({x, y});
  }
  EXPECT_EQ(LitPixels(*s), visible);
}

}  // namespace
}  // namespace talpa::test

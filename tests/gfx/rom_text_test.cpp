// ROM text: glyph placement by the justification, cell sizes per mode, the
// screen's edges, and foreground-only drawing.
#include <string>

#include "kit_fixture.h"
#include "platform/text/rom_font.h"

namespace talpa::test {
namespace {

// Tests that draw without calling SetUpKit first rely on the screen KitTest brings up, which their
// checks take as 640 by 350 pixels with 8 by 14 cells.
class GfxRomText : public KitTest {};

// The pixels `text` lights with its first cell's top-left at (x0, y0).
PixelSet Expected(const std::string& text, int x0, int y0, int cell_w, int cell_h) {
  PixelSet out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const uint8_t* glyph = RomGlyph(cell_h, static_cast<uint8_t>(text[k]));
    for (int r = 0; r < cell_h; ++r) {
      for (int c = 0; c < 8; ++c) {
        // Bit 7 is the leftmost pixel, so a row byte of 0x81 lights columns 0 and 7. Only eight
        // columns are looked at, so a nine-wide cell's last column is never expected here.
        if (glyph[r] & (0x80 >> c)) out.insert({x0 + static_cast<int>(k) * cell_w + c, y0 + r});
      }
    }
  }
  return out;
}

struct JustifyCase {
  int xj, yj;
  int x0, y0;  // expected top-left of the first cell for "AB" at (100, 50)
};

TEST_F(GfxRomText, JustificationPlacesTheText) {
  // "AB" is 16 by 14 pixels here. For -1, 0 and 1 the text starts at x = 100, 100 - 8 = 92 and 100
  // - 15 = 85, the last putting its final column on 100 itself. Vertically, -1 puts the last row
  // on 50 (50 - 13 = 37), 0 gives 50 - 7 = 43 and 1 starts at 50.
  const JustifyCase cases[] = {
      {-1, -1, 100, 37}, {0, -1, 92, 37},  {1, -1, 85, 37},
      {-1, 0, 100, 43},  {-1, 1, 100, 50}, {1, 1, 85, 50},
  };
  for (const JustifyCase& c : cases) {
    SetUpKit(16);
    GfxSetColor(g(), 12);
    GfxJustify(g(), c.xj, c.yj);
    GfxMoveTo(g(), 100, 50);
    GfxText(g(), "AB", 2);
    EXPECT_EQ(Lit(), Expected("AB", c.x0, c.y0, 8, 14)) << c.xj << "," << c.yj;
    // Later tests redraw after GfxErase without a new GfxMoveTo, which relies on this.
    EXPECT_EQ(GfxGetX(g()), 100);
    EXPECT_EQ(GfxGetY(g()), 50);
    EXPECT_EQ(CountColour(12), static_cast<int>(Lit().size()));
  }
}

struct CellCase {
  int mode;
  Adapter adapter;
  int w, h;
};

TEST_F(GfxRomText, CellSizeFollowsTheMode) {
  const CellCase cases[] = {
      {4, Adapter::kSvga, 8, 8},   {14, Adapter::kSvga, 8, 8}, {16, Adapter::kSvga, 8, 14},
      {18, Adapter::kSvga, 8, 16}, {23, Adapter::kSvga, 8, 8}, {25, Adapter::kSvga, 8, 16},
      {11, Adapter::kHerc, 9, 8},
  };
  for (const CellCase& c : cases) {
    SetUpKit(c.mode, c.adapter);
    GfxSetColor(g(), 1);
    GfxJustify(g(), -1, 1);
    GfxMoveTo(g(), 20, 30);
    GfxText(g(), "Hi", 2);
    EXPECT_EQ(Lit(), Expected("Hi", 20, 30, c.w, c.h)) << c.mode;
    // The full block fills exactly one cell.
    GfxErase(g());
    GfxText(g(), "\xDB", 1);
    EXPECT_EQ(Lit(), RectPixels(20, 20 + c.w - 1, 30, 30 + c.h - 1)) << c.mode;
  }
}

TEST_F(GfxRomText, NineWideCellsExtendTheLineCharacters) {
  SetUpKit(11, Adapter::kHerc);
  GfxSetColor(g(), 1);
  GfxJustify(g(), -1, 1);
  GfxMoveTo(g(), 0, 0);
  GfxText(g(), "\xC4\xC4", 2);  // two horizontal line pieces join up
  const uint8_t* glyph = RomGlyph(8, 0xC4);
  for (int r = 0; r < 8; ++r) {
    // Bit 0 is the glyph's eighth column. Where it is set the ninth column must be lit too, so the
    // two cells cover x 0 to 17 with no gap at 8.
    if (glyph[r] & 1) {
      for (int x = 0; x < 18; ++x) EXPECT_EQ(GfxGetPixel(g(), x, r), 1) << x << "," << r;
    }
  }
}

TEST_F(GfxRomText, ForegroundOnlyIgnoresClipButNotTheScreen) {
  GfxSetColor(g(), 5);
  GfxFillRect(g(), 0, 639, 0, 349);
  GfxSetColor(g(), 2);
  GfxSetClip(g(), 0, 0, 0, 0);
  GfxJustify(g(), -1, 1);
  GfxMoveTo(g(), 300, 100);
  GfxText(g(), "W", 1);
  const PixelSet expected = Expected("W", 300, 100, 8, 14);
  EXPECT_EQ(CountColour(2), static_cast<int>(expected.size()));
  EXPECT_EQ(CountColour(5), 640 * 350 - static_cast<int>(expected.size()));
  // Past the right and bottom edges: cut, never wrapped onto the next row.
  SetUpKit(16);
  GfxSetColor(g(), 3);
  GfxJustify(g(), -1, 1);
  GfxMoveTo(g(), 636, 340);
  GfxText(g(), "\xDB\xDB\xDB", 3);
  // Of the first block, 640 - 636 = 4 columns and 350 - 340 = 10 rows remain; the next two start
  // at 644 and 652, off the screen.
  EXPECT_EQ(Lit(), RectPixels(636, 639, 340, 349));
  GfxErase(g());
  GfxMoveTo(g(), -12, -3);
  GfxText(g(), "\xDB\xDB", 2);
  // The first block spans x -12 to -5 and is lost whole; the second spans -4 to 3 and keeps
  // columns 0 to 3. Rows -3 to 10 keep 0 to 10.
  EXPECT_EQ(Lit(), RectPixels(0, 3, 0, 10));
  GfxErase(g());
  GfxMoveTo(g(), 100000, 100000);
  GfxText(g(), "abc", 3);
  GfxMoveTo(g(), -100000, 5);
  GfxText(g(), std::string(200, 'x'), 200);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(GfxRomText, CountLimitsTheCharactersAndEveryCodeDraws) {
  GfxSetColor(g(), 1);
  GfxJustify(g(), -1, 1);
  GfxMoveTo(g(), 0, 0);
  GfxText(g(), "AB", 1);
  EXPECT_EQ(Lit(), Expected("A", 0, 0, 8, 14));
  GfxErase(g());
  GfxText(g(), "AB", 99);
  EXPECT_EQ(Lit(), Expected("AB", 0, 0, 8, 14));
  GfxErase(g());
  GfxText(g(), "AB", -1);
  GfxText(g(), "", 5);
  EXPECT_TRUE(Lit().empty());
  std::string all;
  // Code 0 is part of the string, so its length must come from std::string and not from a
  // terminator.
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  PixelSet expected;
  for (int line = 0; line < 4; ++line) {
    const std::string part = all.substr(64 * line, 64);
    GfxMoveTo(g(), 0, 20 * (line + 1));
    GfxText(g(), part, 64);
    for (const auto& p : Expected(part, 0, 20 * (line + 1), 8, 14)) expected.insert(p);
  }
  const PixelSet lit = Lit();
  // Inclusion both ways amounts to equality, yet names each stray or missing pixel by its
  // coordinates.
  for (const auto& p : lit) EXPECT_TRUE(expected.count(p)) << p.first << "," << p.second;
  for (const auto& p : expected) EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
}

}  // namespace
}  // namespace talpa::test

// Points, lines, dashed lines and filled rectangles: which pixels they touch,
// at the screen's edges and the clip region's.
#include <climits>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

// Compares the set of pixels each drawing call lights with a set written out by hand or built by
// RectPixels. Tests that do not call SetUpKit count on a 640 by 350 screen from the fixture. Most
// follow one path: erase, set colour and position, draw, then compare Lit() with the expected set.
// Rectangles and clip regions are given as min_x, max_x, min_y, max_y, with both ends included.
class GfxPrimitives : public KitTest {};

// The end points may lie off the screen; expected lists only the pixels that remain on it.
struct LineCase {
  const char* name;
  int x0, y0, x1, y1;
  PixelSet expected;
};

TEST_F(GfxPrimitives, LinesTouchExactlyTheirPixels) {
  // Each step rounds to the nearest pixel. On the steep line x is 10.33 at y = 11 and 10.67 at y =
  // 12, giving 10 and 11. The shallow line meets exact halves, and its reversed twin must light
  // the same pixels, so ties may not depend on the drawing direction.
  const LineCase cases[] = {
      {"horizontal", 0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"vertical up", 2, 4, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"shallow reversed", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"steep", 10, 10, 11, 13, {{10, 10}, {10, 11}, {11, 12}, {11, 13}}},
      {"single point", 7, 7, 7, 7, {{7, 7}}},
      {"off the left", -3, 5, 2, 5, {{0, 5}, {1, 5}, {2, 5}}},
      {"bottom-right corner", 637, 349, 645, 349, {{637, 349}, {638, 349}, {639, 349}}},
      {"wholly outside", -10, -5, -1, -5, {}},
      {"antidiagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
  };
  for (const LineCase& c : cases) {
    GfxErase(g());
    GfxSetColor(g(), 12);
    GfxMoveTo(g(), c.x0, c.y0);
    GfxDrawTo(g(), c.x1, c.y1);
    EXPECT_EQ(Lit(), c.expected) << c.name;
    // The position moves to the requested end even when that is off the screen, as with x = 645.
    EXPECT_EQ(GfxGetX(g()), c.x1) << c.name;
    EXPECT_EQ(GfxGetY(g()), c.y1) << c.name;
  }
}

TEST_F(GfxPrimitives, LongLinesAreCutQuickly) {
  GfxSetColor(g(), 3);
  GfxMoveTo(g(), -30000, 100);
  GfxDrawTo(g(), 30000, 100);
  EXPECT_EQ(Lit(), RectPixels(0, 639, 100, 100));
  GfxErase(g());
  // The distance between these ends does not fit an int, and walking it pixel by pixel would take
  // about four billion steps. The slope is 1, so the visible part runs from (0, 0) to (349, 349).
  GfxMoveTo(g(), INT_MIN, INT_MIN);
  GfxDrawTo(g(), INT_MAX, INT_MAX);
  EXPECT_EQ(Lit().size(), 350u);  // the diagonal through the screen
  EXPECT_TRUE(Lit().count({0, 0}));
  EXPECT_TRUE(Lit().count({349, 349}));
  GfxErase(g());
  GfxMoveTo(g(), 0, 0);
  GfxDrawTo(g(), 639, 349);
  // A line wider than it is high lights one pixel in each column.
  EXPECT_EQ(Lit().size(), 640u);
  EXPECT_TRUE(Lit().count({639, 349}));
}

TEST_F(GfxPrimitives, ClipRegionCutsPointsAndLines) {
  GfxSetClip(g(), 2, 5, 1, 3);
  GfxSetColor(g(), 1);
  GfxMoveTo(g(), 0, 2);
  GfxDrawTo(g(), 9, 2);
  // (5, 3) is the region's own corner and is drawn; the other three points each lie one pixel
  // outside it.
  GfxPoint(g(), 1, 1);
  GfxPoint(g(), 5, 3);
  GfxPoint(g(), 6, 3);
  GfxPoint(g(), 5, 4);
  EXPECT_EQ(Lit(), (PixelSet{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}}));
  // A clip region beyond the screen is cut to it.
  GfxErase(g());
  GfxSetClip(g(), -100, 10000, -100, 10000);
  GfxPoint(g(), 639, 349);
  GfxPoint(g(), 640, 349);
  GfxPoint(g(), -1, 0);
  EXPECT_EQ(Lit(), (PixelSet{{639, 349}}));
  // An inverted region lets nothing through.
  GfxSetClip(g(), 10, 5, 0, 100);
  GfxPoint(g(), 7, 7);
  // Nothing was erased since the last check, so the one pixel left is (639, 349).
  EXPECT_EQ(Lit().size(), 1u);
}

TEST_F(GfxPrimitives, GetPixelReadsZeroOffScreen) {
  GfxSetColor(g(), 9);
  // With every pixel at 9, a zero can only come from the off-screen rule and not from the
  // background.
  GfxFillRect(g(), 0, 639, 0, 349);
  EXPECT_EQ(GfxGetPixel(g(), 0, 0), 9);
  EXPECT_EQ(GfxGetPixel(g(), 639, 349), 9);
  EXPECT_EQ(GfxGetPixel(g(), 640, 0), 0);
  EXPECT_EQ(GfxGetPixel(g(), 0, 350), 0);
  EXPECT_EQ(GfxGetPixel(g(), -1, 5), 0);
  EXPECT_EQ(GfxGetPixel(g(), 5, -1), 0);
}

struct DashCase {
  const char* name;
  int x0, y0, x1, y1;
  uint16_t pattern;
  PixelSet expected;
};

TEST_F(GfxPrimitives, DashPatternOneBitAPixelFromTheStart) {
  // The pattern is read from its top bit, starting at the current position. From x = -4, 0x0F00
  // skips four pixels and then sets four, which are x = 0 to 3: clipped pixels still use up bits.
  const DashCase cases[] = {
      {"halves", 0, 0, 15, 0, 0xF0F0,
       [] {
         PixelSet s = RectPixels(0, 3, 0, 0);
         PixelSet t = RectPixels(8, 11, 0, 0);
         s.insert(t.begin(), t.end());
         return s;
       }()},
      {"repeats every 16", 0, 0, 40, 0, 0x8000, {{0, 0}, {16, 0}, {32, 0}}},
      {"from the current end", 15, 0, 0, 0, 0x8000, {{15, 0}}},
      {"phase counts clipped pixels", -4, 0, 11, 0, 0x0F00, RectPixels(0, 3, 0, 0)},
      {"solid", 0, 5, 0, 9, 0xFFFF, RectPixels(0, 0, 5, 9)},
      {"empty", 0, 5, 0, 9, 0x0000, {}},
  };
  for (const DashCase& c : cases) {
    GfxErase(g());
    GfxSetColor(g(), 2);
    GfxMoveTo(g(), c.x0, c.y0);
    GfxDashTo(g(), c.x1, c.y1, c.pattern);
    EXPECT_EQ(Lit(), c.expected) << c.name;
    EXPECT_EQ(GfxGetX(g()), c.x1);
  }
  // Pixels under clear bits keep their colour.
  GfxSetColor(g(), 5);
  GfxFillRect(g(), 0, 15, 20, 20);
  GfxSetColor(g(), 6);
  GfxMoveTo(g(), 0, 20);
  // 0xAAAA alternates starting with a set bit, so even x are drawn and odd x keep colour 5.
  GfxDashTo(g(), 15, 20, 0xAAAA);
  EXPECT_EQ(GfxGetPixel(g(), 0, 20), 6);
  EXPECT_EQ(GfxGetPixel(g(), 1, 20), 5);
}

struct FillCase {
  const char* name;
  int min_x, max_x, min_y, max_y;
  PixelSet unclipped;  // with GfxFillRect
  PixelSet clipped;    // with GfxFillRectClipped, clip 10..20 x 10..20
};

TEST_F(GfxPrimitives, FillsStayInsideScreenAndClip) {
  // "across the clip" shows the difference: the plain fill covers 5..12 by 18..25, the clipped one
  // only the overlap 10..12 by 18..20. A range whose minimum exceeds its maximum is empty and is
  // not swapped.
  const FillCase cases[] = {
      {"inside", 12, 13, 14, 15, RectPixels(12, 13, 14, 15), RectPixels(12, 13, 14, 15)},
      {"across the clip", 5, 12, 18, 25, RectPixels(5, 12, 18, 25), RectPixels(10, 12, 18, 20)},
      {"past the top-left", -5, 1, -5, 0, RectPixels(0, 1, 0, 0), {}},
      {"past the bottom-right", 638, 900, 348, 700, RectPixels(638, 639, 348, 349), {}},
      {"empty range", 20, 19, 5, 6, {}, {}},
      {"single pixel", 15, 15, 15, 15, {{15, 15}}, {{15, 15}}},
  };
  for (const FillCase& c : cases) {
    SetUpKit(16);
    GfxSetColor(g(), 7);
    GfxSetClip(g(), 10, 20, 10, 20);
    GfxFillRect(g(), c.min_x, c.max_x, c.min_y, c.max_y);
    EXPECT_EQ(Lit(), c.unclipped) << c.name;
    // The erase must clear the first fill but leave the clip region set, since the second fill is
    // judged against it.
    GfxErase(g());
    GfxFillRectClipped(g(), c.min_x, c.max_x, c.min_y, c.max_y);
    EXPECT_EQ(Lit(), c.clipped) << c.name;
  }
}

TEST_F(GfxPrimitives, FillRectOfAnySizeFillsOnlyTheFramebuffer) {
  for (int mode : {4, 6, 16, 18, 23, 25}) {
    SetUpKit(mode);
    const std::size_t size = video().pixels.size();
    // 255 has all its low bits set, so it comes out as the top colour of each mode, such as 3 in
    // mode 4.
    GfxSetColor(g(), 255);
    // The width of this range overflows an int, so the bounds have to be cut to the screen before
    // a size is computed.
    GfxFillRect(g(), INT_MIN, INT_MAX, INT_MIN, INT_MAX);
    EXPECT_EQ(video().pixels.size(), size);
    EXPECT_EQ(CountColour(g().colours - 1), static_cast<int>(size)) << mode;
  }
}

TEST_F(GfxPrimitives, EraseClearsEverythingAndSignalsThePresenter) {
  GfxSetColor(g(), 4);
  // The clip admits a single pixel, yet the fill and the erase must both cover the whole screen.
  GfxSetClip(g(), 0, 0, 0, 0);
  GfxFillRect(g(), 0, 639, 0, 349);
  const uint64_t before = video().generation;
  GfxErase(g());
  EXPECT_GT(video().generation, before);
  EXPECT_EQ(CountColour(0), 640 * 350);
}

}  // namespace
}  // namespace talpa::test

// Circles and ellipses: extents, symmetry, the aspect correction and clipping.
#include <algorithm>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

class GfxCircles : public KitTest {};

// Inclusive bounds of a drawing; the defaulted comparison lets EXPECT_EQ compare them whole.
struct Extent {
  int min_x, max_x, min_y, max_y;
  bool operator==(const Extent&) const = default;
};

Extent ExtentOf(const PixelSet& s) {
  // Starts inside out, so the first pixel sets all four bounds. An empty set keeps these values
  // and equals no expected extent, so a missing figure fails.
  Extent e{1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
  for (const auto& [x, y] : s) {
    e.min_x = std::min(e.min_x, x);
    e.max_x = std::max(e.max_x, x);
    e.min_y = std::min(e.min_y, y);
    e.max_y = std::max(e.max_y, y);
  }
  return e;
}

// True when every pixel has a lit neighbour among its 8 (a closed curve).
bool Connected(const PixelSet& s) {
  // An empty set passes and a lone pixel fails, which is why the circle test excuses radius 0.
  for (const auto& [x, y] : s) {
    bool any = false;
    for (int dy = -1; dy <= 1 && !any; ++dy) {
      for (int dx = -1; dx <= 1 && !any; ++dx) {
        // The pixel itself, at offset 0,0, must not count as its own neighbour.
        if ((dx || dy) && s.count({x + dx, y + dy})) any = true;
      }
    }
    if (!any) return false;
  }
  return true;
}

struct CircleCase {
  int mode;
  int cx, cy, r;
  Extent extent;
};

TEST_F(GfxCircles, CircleRadiusIsHorizontalAndCorrectedVertically) {
  // The horizontal extent is always cx - r to cx + r, and only the vertical one is scaled by mode.
  // In mode 16, radius 96 becomes 70 rows, so 175 gives 105 to 245.
  const CircleCase cases[] = {
      {18, 320, 240, 100, {220, 420, 140, 340}},  // square pixels
      {16, 320, 175, 96, {224, 416, 105, 245}},   // 96 * 35/48 = 70
      {14, 320, 100, 96, {224, 416, 60, 140}},    // 96 * 5/12 = 40
      {23, 160, 240, 50, {110, 210, 140, 340}},   // 50 * 2 = 100
      {18, 10, 10, 0, {10, 10, 10, 10}},
  };
  for (const CircleCase& c : cases) {
    SetUpKit(c.mode);
    GfxSetColor(g(), 15);
    GfxMoveTo(g(), c.cx, c.cy);
    GfxCircle(g(), c.r);
    const PixelSet lit = Lit();
    EXPECT_EQ(ExtentOf(lit), c.extent) << c.mode;
    EXPECT_TRUE(Connected(lit) || c.r == 0);
    for (const auto& [x, y] : lit) {
      // Each pixel needs its mirror image across both axes through the centre: with cx 320, x 224
      // must be matched by 416.
      ASSERT_TRUE(lit.count({2 * c.cx - x, y}) && lit.count({x, 2 * c.cy - y})) << c.mode;
    }
    EXPECT_EQ(GfxGetX(g()), c.cx);  // the current position stays
  }
}

struct EllipseCase {
  const char* name;
  int rx, ry;
  Extent extent;
};

TEST_F(GfxCircles, EllipseExtentsAndFlatCases) {
  // A zero radius on one axis collapses the ellipse to a line along the other, which must still be
  // drawn to its full length.
  const EllipseCase cases[] = {
      {"wide", 200, 30, {120, 520, 145, 205}},      {"tall", 20, 150, {300, 340, 25, 325}},
      {"flat", 50, 0, {270, 370, 175, 175}},        {"thin", 0, 40, {320, 320, 135, 215}},
      {"nearly flat", 300, 1, {20, 620, 174, 176}},
  };
  for (const EllipseCase& c : cases) {
    SetUpKit(16);
    GfxSetColor(g(), 3);
    GfxMoveTo(g(), 320, 175);
    GfxEllipse(g(), c.rx, c.ry);
    const PixelSet lit = Lit();
    EXPECT_EQ(ExtentOf(lit), c.extent) << c.name;
    EXPECT_TRUE(Connected(lit)) << c.name;
  }
  // The nearly flat one reaches its ends along the axis without gaps.
  SetUpKit(16);
  GfxSetColor(g(), 3);
  GfxMoveTo(g(), 320, 175);
  GfxEllipse(g(), 300, 1);
  // Walks all 601 columns, since the extent alone would not reveal a gap between the two ends.
  for (int x = 20; x <= 620; ++x) {
    const bool column = GfxGetPixel(g(), x, 174) || GfxGetPixel(g(), x, 175);
    ASSERT_TRUE(column) << x;
  }
}

TEST_F(GfxCircles, CirclesAreClippedAndHugeOnesAreCheap) {
  GfxSetColor(g(), 2);
  // Cuts just left of the centre at x 320, so only the left half, 270 to 319, may appear.
  GfxSetClip(g(), 0, 319, 0, 349);
  GfxMoveTo(g(), 320, 175);
  GfxCircle(g(), 50);
  const Extent e = ExtentOf(Lit());
  EXPECT_EQ(e.min_x, 270);
  EXPECT_EQ(e.max_x, 319);
  GfxSetClip(g(), 0, 639, 0, 349);
  GfxErase(g());
  GfxMoveTo(g(), -5, -5);
  // The outlines of the two huge figures pass far outside the screen, and negative radii draw
  // nothing, so one check after all four calls suffices.
  GfxEllipse(g(), 32767, 32767);
  GfxCircle(g(), 1 << 30);
  GfxEllipse(g(), -1, 5);
  GfxCircle(g(), -3);
  EXPECT_TRUE(Lit().empty());
  // Around the corner pixel only offsets 0 to 10 to the right and down are on the screen.
  GfxMoveTo(g(), 0, 0);
  GfxEllipse(g(), 10, 10);  // a quarter shows in the corner
  EXPECT_EQ(ExtentOf(Lit()), (Extent{0, 10, 0, 10}));
}

}  // namespace
}  // namespace talpa::test

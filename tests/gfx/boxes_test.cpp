// Outlined boxes: thickness inside the rectangle, clipping, and the XOR
// outline that a second drawing removes.
#include "kit_fixture.h"

namespace talpa::test {
namespace {

class GfxBoxes : public KitTest {};

// Takes `a` by value, so the caller's set stays as it was. Outlines are written as the full
// rectangle minus its interior.
PixelSet Minus(PixelSet a, const PixelSet& b) {
  for (const auto& p : b) a.erase(p);
  return a;
}

// dx is the thickness of the left and right sides, dy that of the top and bottom; the bounds are
// inclusive. With 3 by 1 on 10..20 x 10..14 the interior left dark is 13..17 x 11..13.
struct BoxCase {
  const char* name;
  int dx, dy;
  int min_x, max_x, min_y, max_y;
  PixelSet expected;
};

TEST_F(GfxBoxes, OutlineIsDepthThickInside) {
  const BoxCase cases[] = {
      {"depth 1", 1, 1, 2, 5, 3, 6, Minus(RectPixels(2, 5, 3, 6), RectPixels(3, 4, 4, 5))},
      {"depth 2", 2, 2, 0, 9, 0, 9, Minus(RectPixels(0, 9, 0, 9), RectPixels(2, 7, 2, 7))},
      {"depth 3 by 1", 3, 1, 10, 20, 10, 14,
       Minus(RectPixels(10, 20, 10, 14), RectPixels(13, 17, 11, 13))},
      {"thicker than the box", 4, 4, 0, 5, 0, 5, RectPixels(0, 5, 0, 5)},
      {"one row", 1, 1, 3, 8, 4, 4, RectPixels(3, 8, 4, 4)},
      {"zero depth", 0, 0, 3, 8, 4, 9, {}},
      {"empty", 1, 1, 8, 3, 4, 9, {}},
      {"screen edge", 1, 1, 630, 700, 340, 400,
       [] {
         // On the 640 x 350 screen only the top row and the left column of this box are visible;
         // its right and bottom sides lie outside.
         PixelSet s = RectPixels(630, 639, 340, 340);
         for (int y = 340; y < 350; ++y) s.insert({630, y});
         return s;
       }()},
  };
  for (const BoxCase& c : cases) {
    // The kit is shared by all cases, so the previous box must go first.
    GfxErase(g());
    GfxSetColor(g(), 14);
    GfxSetBoxDepth(g(), c.dx, c.dy);
    GfxDrawBox(g(), c.min_x, c.max_x, c.min_y, c.max_y);
    EXPECT_EQ(Lit(), c.expected) << c.name;
  }
}

TEST_F(GfxBoxes, BoxesAreClipped) {
  GfxSetColor(g(), 1);
  GfxSetClip(g(), 0, 4, 0, 100);
  GfxDrawBox(g(), 2, 8, 0, 3);
  // The right side at x 8 is cut off, not moved to the clip edge, so columns 3 and 4 stay dark
  // between the top and bottom rows.
  EXPECT_EQ(Lit(), Minus(RectPixels(2, 4, 0, 3), RectPixels(3, 4, 1, 2)));
}

TEST_F(GfxBoxes, XorOutlineFlipsEachPixelOnceAndErasesOnRepeat) {
  // With depth 3 on a 5 x 5 box the opposite sides overlap. A pixel flipped by two of them would
  // return to the background, so the expected full square shows that each is flipped once.
  const BoxCase cases[] = {
      {"depth 1", 1, 1, 2, 5, 3, 6, Minus(RectPixels(2, 5, 3, 6), RectPixels(3, 4, 4, 5))},
      {"depth 3", 3, 3, 10, 50, 20, 40,
       Minus(RectPixels(10, 50, 20, 40), RectPixels(13, 47, 23, 37))},
      {"bands overlap", 3, 3, 0, 4, 0, 4, RectPixels(0, 4, 0, 4)},
      {"screen corner", 3, 3, 600, 660, 330, 380,
       Minus(RectPixels(600, 639, 330, 349), RectPixels(603, 639, 333, 349))},
  };
  for (const BoxCase& c : cases) {
    // On a background of colour 5, XOR with 14 shows 11 exactly on the outline.
    SetUpKit(16);
    GfxSetColor(g(), 5);
    GfxFillRect(g(), 0, 639, 0, 349);
    GfxSetColor(g(), 14);
    GfxSetBoxDepth(g(), c.dx, c.dy);
    GfxDrawBoxXor(g(), c.min_x, c.max_x, c.min_y, c.max_y);
    PixelSet changed;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int p = GfxGetPixel(g(), x, y);
        if (p != 5) {
          changed.insert({x, y});
          ASSERT_EQ(p, 5 ^ 14) << c.name << " at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(changed, c.expected) << c.name;
    // XOR with the same colour undoes itself: 5 becomes 11, then 5 again, and the whole screen
    // must count as background.
    GfxDrawBoxXor(g(), c.min_x, c.max_x, c.min_y, c.max_y);
    EXPECT_EQ(CountColour(5), 640 * 350) << c.name;
  }
}

}  // namespace
}  // namespace talpa::test

// The software arrow: its shape, the save under it and its erasure, also
// where the screen edges cut it.
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace talpa {
namespace {

using uitest::FillPattern;
using uitest::Frame;
using uitest::SessionInMode;

// Most cases set PointerX and PointerY by hand, call ShowPointer and then read the session's video
// frame. The first one samples single pixels over a flat colour. Those about erasure copy the
// whole frame beforehand and want it back unchanged after HidePointer. Two cases script keys or
// mouse moves into the session and wait for them with PollUntilInput, so that moving the pointer
// is tested along with drawing it.
TEST(SoftwareArrow, DrawsTheArrowShapeOverThePicture) {
  auto s = SessionInMode(16);
  Gfx& g = s->gfx;
  GfxSetColor(g, 5);
  GfxFillRect(g, 0, GfxMaxX(g), 0, GfxMaxY(g));
  s->pointer.PointerX = 100;
  s->pointer.PointerY = 50;
  ShowPointer(*s);
  struct Pixel {
    int dx, dy, colour;
  };
  // Offsets count from the hot spot: 0 is the outline, 15 the inside and 5 the background showing
  // through. {12, 0} and {0, 16} lie just outside the 12 by 16 shape and must keep the background.
  const Pixel pixels[] = {{0, 0, 0},    {1, 0, 0},   {2, 0, 5},   {1, 1, 15}, {11, 10, 0},
                          {10, 10, 15}, {11, 11, 5}, {8, 11, 0},  {3, 14, 5}, {6, 15, 0},
                          {7, 15, 15},  {8, 15, 0},  {9, 15, 5},  {0, 15, 0}, {12, 0, 5},
                          {0, 16, 5},   {4, 13, 0},  {5, 13, 15}, {2, 13, 15}};
  for (const Pixel& p : pixels) {
    EXPECT_EQ(GfxGetPixel(g, 100 + p.dx, 50 + p.dy), p.colour) << p.dx << "," << p.dy;
  }
  EXPECT_TRUE(s->pointer.PointerShown);
  EXPECT_TRUE(s->pointer.SpriteDrawn);
  EXPECT_EQ(GfxGetColor(g), s->drawing.CurrentColor);
}

TEST(SoftwareArrow, HideRestoresThePictureExactly) {
  auto s = SessionInMode(16);
  FillPattern(*s);
  const auto before = Frame(*s);
  s->pointer.PointerX = 200;
  s->pointer.PointerY = 100;
  ShowPointer(*s);
  // Without this check an arrow that was never drawn would pass the comparison after HidePointer.
  EXPECT_NE(Frame(*s), before);
  HidePointer(*s);
  EXPECT_EQ(Frame(*s), before);
  EXPECT_FALSE(s->pointer.SpriteDrawn);
  EXPECT_FALSE(s->pointer.PointerShown);
}

struct EdgeCase {
  int mode;
  int x_from_right, y_from_bottom;  // pointer position relative to GfxMaxX/GfxMaxY
  // The part of the 12 by 16 arrow left on the screen: x_from_right + 1 columns up to 12, and
  // y_from_bottom + 1 rows up to 16. At 3,2 from the corner that is 4 by 3; at 20,0 it is 12 by 1.
  int cols, rows;
};

const EdgeCase kEdges[] = {
    {16, 3, 2, 4, 3}, {16, 0, 0, 1, 1},   {16, 11, 15, 12, 16}, {16, 20, 0, 12, 1},
    {6, 5, 7, 6, 8},  {18, 0, 40, 1, 16}, {20, 2, 2, 3, 3},     {4, 1, 1, 2, 2},
};

TEST(SoftwareArrow, BottomRightCornerSavesAndRestoresOnlyTheVisiblePart) {
  for (const EdgeCase& c : kEdges) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << c.mode << " at -" << c.x_from_right << ",-" << c.y_from_bottom);
    auto s = SessionInMode(c.mode);
    FillPattern(*s);
    const auto before = Frame(*s);
    s->pointer.PointerX = static_cast<int16_t>(GfxMaxX(s->gfx) - c.x_from_right);
    s->pointer.PointerY = static_cast<int16_t>(GfxMaxY(s->gfx) - c.y_from_bottom);
    ShowPointer(*s);
    EXPECT_EQ(s->pointer.Sprite.cols, c.cols);
    EXPECT_EQ(s->pointer.Sprite.rows, c.rows);
    // The hot spot is drawn, also in the very last column and row.
    EXPECT_EQ(GfxGetPixel(s->gfx, s->pointer.PointerX, s->pointer.PointerY), 0);
    HidePointer(*s);
    EXPECT_EQ(Frame(*s), before);
  }
}

TEST(SoftwareArrow, FollowsKeyMovesAndLeavesNoTrail) {
  auto s = SessionInMode(16, "<Right><Down>3<PgDn>4<Home>", /*no_mouse=*/true);
  FillPattern(*s);
  const auto before = Frame(*s);
  s->pointer.PointerX = 630;
  s->pointer.PointerY = 340;
  ShowPointer(*s);
  // One wait for each of the six scripted keys. PgDn comes when the pointer is already in the
  // corner at 639,349; it must count as input although nothing moves, or the sixth wait would run
  // out of polls.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(uitest::PollUntilInput(*s));
  EXPECT_EQ(s->pointer.PointerX, 626);  // 631, 631, 639 (cut), 639, 627, 626
  EXPECT_EQ(s->pointer.PointerY, 348);  // 340, 341, 349, 349, 349, 348
  EXPECT_EQ(s->pointer.Sprite.x, 626);
  EXPECT_EQ(GfxGetPixel(s->gfx, 626, 348), 0);
  HidePointer(*s);
  EXPECT_EQ(Frame(*s), before);
}

TEST(SoftwareArrow, NotDrawnWhileHiddenOrWithMouse) {
  {
    auto s = SessionInMode(16, "<Right>", /*no_mouse=*/true);
    FillPattern(*s);
    const auto before = Frame(*s);
    ASSERT_TRUE(uitest::PollUntilInput(*s));
    EXPECT_EQ(Frame(*s), before);
  }
  {
    auto s = SessionInMode(16, "<move 40 40>", /*no_mouse=*/false);
    FillPattern(*s);
    const auto before = Frame(*s);
    ShowPointer(*s);
    // With a mouse, showing the pointer sets this flag instead of drawing into the frame.
    EXPECT_TRUE(s->gfx.mouse_visible);
    ASSERT_TRUE(uitest::PollUntilInput(*s));
    EXPECT_EQ(Frame(*s), before);  // the driver's cursor is never in the frame
    HidePointer(*s);
    EXPECT_FALSE(s->gfx.mouse_visible);
  }
}

TEST(SoftwareArrow, ShowTwiceDrawsOnce) {
  auto s = SessionInMode(16);
  FillPattern(*s);
  const auto before = Frame(*s);
  s->pointer.PointerX = 10;
  s->pointer.PointerY = 10;
  ShowPointer(*s);
  // A second save here would take the arrow itself for background, and HidePointer would then put
  // the arrow back. One hide also has to undo both shows.
  ShowPointer(*s);
  HidePointer(*s);
  EXPECT_EQ(Frame(*s), before);
}

}  // namespace
}  // namespace talpa

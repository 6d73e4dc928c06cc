// Status line and message boxes: geometry, save-under, nesting.
#include <gtest/gtest.h>

#include <string>

#include "ui/messages.h"
#include "ui/ui_fixture.h"

namespace talpa {
namespace {

using uitest::FillPattern;
using uitest::Frame;
using uitest::SessionInMode;

struct ModeCase {
  int mode;
  Adapter adapter;
};

// Mode 11 is paired with the Hercules adapter, the others with SVGA. The modes differ in
// resolution and pixel layout, so saving and restoring a piece of screen is tried on each.
const ModeCase kModes[] = {{16, Adapter::kSvga}, {6, Adapter::kSvga},  {4, Adapter::kSvga},
                           {11, Adapter::kHerc}, {14, Adapter::kSvga}, {18, Adapter::kSvga},
                           {20, Adapter::kSvga}, {23, Adapter::kSvga}, {25, Adapter::kSvga}};

// The second message is drawn while the first is still up. Only the first may save the screen;
// saving again would store the bar of the first message, and the single clear would bring that
// back instead of the picture.
TEST(StatusLine, TwoShowsThenOneClearRestoreTheScreen) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.mode);
    auto s = SessionInMode(c.mode, "", true, c.adapter);
    ASSERT_EQ(s->display.VideoMode, c.mode);
    FillPattern(*s);
    const auto before = Frame(*s);
    ShowStatus(*s, "first message");
    const int lh = s->display.LineHeight;
    const int max_x = GfxMaxX(s->gfx);
    // The top right pixel lies beyond the end of this short message, so it gives the bar's
    // background colour.
    const int back = GfxGetPixel(s->gfx, max_x, 0);
    EXPECT_EQ(GfxGetPixel(s->gfx, max_x, lh), back);
    EXPECT_EQ(GfxGetPixel(s->gfx, 0, 0), back);
    ShowStatus(*s, "second, longer message over the first");
    EXPECT_NE(Frame(*s), before);
    // Only rows 0..LineHeight are touched.
    for (int x = 0; x <= max_x; ++x) {
      // Frame holds the pixels row by row, so pixel (x, y) is at y * (max_x + 1) + x. Row
      // LineHeight still belongs to the bar and the row after it is the first that must be
      // unchanged.
      ASSERT_EQ(GfxGetPixel(s->gfx, x, lh + 1), before[(lh + 1) * (max_x + 1) + x]);
    }
    ClearStatus(*s);
    EXPECT_EQ(Frame(*s), before);
    EXPECT_FALSE(s->status.status_saved);
    ClearStatus(*s);  // nothing saved: nothing happens
    EXPECT_EQ(Frame(*s), before);
  }
}

TEST(StatusLine, DrawsInSchemeColoursAndKeepsCallersState) {
  auto s = SessionInMode(16);
  GfxSetColor(s->gfx, 6);
  SetJustify(*s, 1, -1);
  s->pointer.PointerX = 300;
  s->pointer.PointerY = 200;
  ShowStatus(*s, "WWWW");
  EXPECT_EQ(GfxGetPixel(s->gfx, 639, 0), s->display.Scheme.BarBack);
  EXPECT_EQ(GfxGetPixel(s->gfx, 639, 15), s->display.Scheme.BarBack);
  EXPECT_EQ(GfxGetPixel(s->gfx, 639, 16), 0);
  bool text_found = false;
  // Four characters of eight pixels starting at x = 4 end before x = 40, so this area covers the
  // text. The flag makes the test fail if no text pixel is found, when the check on x would never
  // run.
  for (int y = 1; y < 15; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (GfxGetPixel(s->gfx, x, y) == s->display.Scheme.BarText) {
        EXPECT_GE(x, 4);
        text_found = true;
      }
    }
  }
  EXPECT_TRUE(text_found);
  EXPECT_EQ(GfxGetColor(s->gfx), 6);
  EXPECT_EQ(s->input.JustifyX, 1);
  EXPECT_EQ(s->input.JustifyY, -1);
}

// After the discard there is nothing to restore, so the clear leaves the bar on the screen.
TEST(StatusLine, DiscardForgetsTheSave) {
  auto s = SessionInMode(16);
  FillPattern(*s);
  ShowStatus(*s, "x");
  const auto shown = Frame(*s);
  DiscardStatus(*s);
  ClearStatus(*s);
  EXPECT_EQ(Frame(*s), shown);
}

TEST(MessageBox, GeometryOfThe640x480Example) {
  auto s = SessionInMode(18);
  ASSERT_EQ(s->display.LineHeight, 18);
  // Colour 9 does not appear in the box or its shadow, so a pixel that is still 9 was not drawn
  // on.
  GfxSetColor(s->gfx, 9);
  GfxFillRect(s->gfx, 0, 639, 0, 479);
  const auto before = Frame(*s);
  ClearMessageLines(*s);
  AddMessageLine(*s, std::string(10, 'a'));
  AddMessageLine(*s, std::string(24, 'b'));
  AddMessageLine(*s, std::string(5, 'c'));
  OpenMessageBox(*s, -1, -1);
  const StatusState& st = s->status;
  EXPECT_EQ(st.MessageCount, 3);
  // The longest line has 24 characters of 8 pixels, which is 192. The right edge is left + width +
  // 15, here 215 + 192 + 15 = 422, and the bottom is top + (lines + 1) * LineHeight, here 204 + 4
  // * 18 = 276.
  EXPECT_EQ(st.MessageWidth, 192);
  EXPECT_EQ(st.BoxLeft, 215);
  EXPECT_EQ(st.BoxTop, 204);
  EXPECT_EQ(st.BoxRight, 422);
  EXPECT_EQ(st.BoxBottom, 276);
  EXPECT_EQ(st.BoxDepth, 1);

  const Gfx& g = s->gfx;
  struct Pixel {
    int x, y, colour;
  };
  // The samples sit on both sides of each border. The box has a thin line of colour 0 three pixels
  // inside its edge, at (218, 207) and (419, 273). The shadow is the box moved by 8 to the right
  // and down: it ends at (430, 284) and starts at row 212 on the right and column 223 below.
  const Pixel pixels[] = {
      {215, 204, 3}, {422, 276, 3}, {214, 204, 9}, {423, 204, 9}, {215, 203, 9}, {218, 207, 0},
      {419, 273, 0}, {219, 208, 3}, {217, 206, 3}, {420, 274, 3}, {430, 284, 0}, {423, 212, 0},
      {223, 277, 0}, {222, 284, 9}, {431, 284, 9}, {430, 285, 9}, {423, 211, 9}, {300, 284, 0},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(GfxGetPixel(g, p.x, p.y), p.colour) << p.x << "," << p.y;

  // Text lies inside the face, from x = BoxLeft + 8 and y = BoxTop + 6 on,
  // the 24-character line spanning exactly MessageWidth.
  int min_x = 9999, max_x = -1, min_y = 9999;
  // The scan stays just inside the thin line, which has the same colour 0 as the text and would
  // otherwise be counted as text.
  for (int y = 208; y <= 272; ++y) {
    for (int x = 219; x <= 418; ++x) {
      if (GfxGetPixel(g, x, y) == 0) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
      }
    }
  }
  EXPECT_GE(min_x, 223);
  EXPECT_LE(max_x, 223 + 191);
  EXPECT_GE(min_y, 210);
  EXPECT_LE(min_x, 226);  // the longest line begins near the left edge

  CloseMessageBox(*s);
  EXPECT_EQ(Frame(*s), before);
  EXPECT_EQ(st.BoxDepth, 0);
  EXPECT_EQ(st.MessageCount, 0);
  // Closing also empties the lines, so the next box has to be given its own.
  EXPECT_TRUE(st.MessageLines[2].empty());
}

TEST(MessageBox, ExplicitPositionAndLeftAlignedLines) {
  auto s = SessionInMode(16);
  s->status.CenterMessages = false;
  ClearMessageLines(*s);
  AddMessageLine(*s, "A");
  AddMessageLine(*s, "BBBBBBBBBBBBBBBBBBBB");
  OpenMessageBox(*s, 40, 30);
  const StatusState& st = s->status;
  EXPECT_EQ(st.BoxLeft, 40);
  EXPECT_EQ(st.BoxTop, 30);
  EXPECT_EQ(st.BoxRight, 40 + 160 + 15);
  EXPECT_EQ(st.BoxBottom, 30 + 15 * 3);
  // Line 1 ("A") starts at the left text edge.
  int min_x = 9999;
  for (int y = 36; y < 36 + 14; ++y)
    for (int x = 44; x < 120; ++x)
      if (GfxGetPixel(s->gfx, x, y) == 0) min_x = std::min(min_x, x);
  // The text edge is BoxLeft + 8 = 48, with up to two empty columns allowed in the letter itself.
  // A centred A would start about (160 - 8) / 2 = 76 pixels further right, outside the scanned
  // columns.
  EXPECT_GE(min_x, 48);
  EXPECT_LE(min_x, 50);
  EXPECT_EQ(MessageTextX(*s), 48);
  CloseMessageBox(*s);
}

TEST(MessageBox, EmptyLinesBetweenCountTrailingOnesDoNot) {
  auto s = SessionInMode(16);
  ClearMessageLines(*s);
  s->status.MessageLines[1] = "abc";
  s->status.MessageLines[3] = "de";
  MeasureMessages(*s);
  EXPECT_EQ(s->status.MessageCount, 3);
  EXPECT_EQ(s->status.MessageWidth, 24);
  OpenMessageBox(*s, 10, 10);
  // The blank line 2 holds no text pixels.
  for (int y = MessageLineY(*s, 2); y < MessageLineY(*s, 3); ++y)
    for (int x = s->status.BoxLeft + 4; x <= s->status.BoxRight - 4; ++x)
      ASSERT_EQ(GfxGetPixel(s->gfx, x, y), s->display.Scheme.BarBack) << x << "," << y;
  CloseMessageBox(*s);
}

TEST(MessageBox, CharacterWidthIsNineInHerculesMode) {
  auto s = SessionInMode(11, "", true, Adapter::kHerc);
  ClearMessageLines(*s);
  AddMessageLine(*s, "12345");
  MeasureMessages(*s);
  EXPECT_EQ(s->status.MessageWidth, 45);
}

TEST(MessageBox, AtMostTwentyLines) {
  auto s = SessionInMode(16);
  ClearMessageLines(*s);
  for (int i = 0; i < 25; ++i) AddMessageLine(*s, "line " + std::to_string(i));
  EXPECT_EQ(s->status.MessageCount, 20);
  EXPECT_EQ(s->status.MessageLines[20], "line 19");
  AddMessageLine(*s, std::string(100, 'x'));
  MeasureMessages(*s);
  EXPECT_EQ(s->status.MessageCount, 20);
  ClearMessageLines(*s);
  AddMessageLine(*s, std::string(100, 'x'));
  // A line is cut to 81 characters.
  EXPECT_EQ(s->status.MessageLines[1].size(), 81u);
}

TEST(MessageBox, NestedBoxesBeyondFourRestoreTheScreen) {
  auto s = SessionInMode(16);
  FillPattern(*s);
  const auto before = Frame(*s);
  // The outer box is large; the inner ones lie inside its save.
  ClearMessageLines(*s);
  // This box spans 10 to 505 across and 10 to 205 down. The last inner box starts at (170, 120)
  // and ends at (281, 150), or (289, 158) with its shadow, so the save of the outer box covers it.
  for (int i = 0; i < 12; ++i) AddMessageLine(*s, std::string(60, 'o'));
  OpenMessageBox(*s, 10, 10);
  for (int i = 1; i < 6; ++i) {
    ClearMessageLines(*s);
    AddMessageLine(*s, "box number " + std::to_string(i));
    OpenMessageBox(*s, 20 + 30 * i, 20 + 20 * i);
  }
  EXPECT_EQ(s->status.BoxDepth, 6);
  EXPECT_FALSE(s->status.BoxSaves[1].block.empty());
  const auto with_six = Frame(*s);
  // The two boxes beyond the fourth were drawn without a save: closing them
  // only lowers the depth.
  CloseMessageBox(*s);
  CloseMessageBox(*s);
  EXPECT_EQ(s->status.BoxDepth, 4);
  EXPECT_EQ(Frame(*s), with_six);
  // The remaining four are closed from the innermost out. The outer box comes last, and its save
  // also wipes away the two boxes that had none.
  for (int i = 0; i < 4; ++i) CloseMessageBox(*s);
  EXPECT_EQ(s->status.BoxDepth, 0);
  EXPECT_EQ(Frame(*s), before);
  CloseMessageBox(*s);  // no box: the depth stays 0
  EXPECT_EQ(s->status.BoxDepth, 0);
}

// Box widths that are no whole number of bytes (nine-pixel characters on
// Hercules, eight pixels a byte) still put the whole shadow back.
TEST(MessageBox, EveryWidthRestoresInEachMode) {
  for (const ModeCase& c : kModes) {
    auto s = SessionInMode(c.mode, "", true, c.adapter);
    FillPattern(*s);
    // Taken once per mode, so pixels left behind by one width also fail the widths after it.
    const auto before = Frame(*s);
    for (int length = 1; length <= 8; ++length) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << length << " characters");
      ClearMessageLines(*s);
      AddMessageLine(*s, std::string(static_cast<std::size_t>(length), 'w'));
      // The left edge at 21 is no multiple of 8, so the box starts in the middle of a byte in
      // modes with eight pixels a byte.
      OpenMessageBox(*s, 21, 17);
      CloseMessageBox(*s);
      EXPECT_EQ(Frame(*s), before);
    }
  }
}

TEST(MessageBox, BoxesPartlyOffScreenRestore) {
  auto s = SessionInMode(16);
  FillPattern(*s);
  const auto before = Frame(*s);
  ClearMessageLines(*s);
  AddMessageLine(*s, std::string(40, 'z'));
  // The box would reach x = 500 + 320 + 15 = 835 and y = 330 + 30 = 360 on a screen that ends at
  // (639, 349), so save and restore must cope with the part that is cut off.
  OpenMessageBox(*s, 500, 330);
  CloseMessageBox(*s);
  EXPECT_EQ(Frame(*s), before);
}

TEST(MessageBox, CloseReturnsPointerAndCallerState) {
  auto s = SessionInMode(16);
  GfxSetColor(s->gfx, 7);
  SetJustify(*s, 1, -1);
  s->pointer.PointerX = 123;
  s->pointer.PointerY = 45;
  ClearMessageLines(*s);
  AddMessageLine(*s, "hello");
  OpenMessageBox(*s, -1, -1);
  ShowStatus(*s, "status over the box");
  // A pointer moved while the box is open does not survive: closing returns it to where it was
  // when the box opened.
  s->pointer.PointerX = 5;
  s->pointer.PointerY = 6;
  CloseMessageBox(*s);
  EXPECT_EQ(s->pointer.PointerX, 123);
  EXPECT_EQ(s->pointer.PointerY, 45);
  EXPECT_EQ(GfxGetColor(s->gfx), 7);
  EXPECT_EQ(s->input.JustifyX, 1);
  EXPECT_EQ(s->input.JustifyY, -1);
  EXPECT_FALSE(s->status.status_saved);  // closing a box clears the status line
}

}  // namespace
}  // namespace talpa

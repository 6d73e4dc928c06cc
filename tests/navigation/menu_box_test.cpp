// The popup menu box: placement, cells and labels, the selection with its hit
// test, the save-under, and Move.
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "navigation/menu_box.h"
#include "ui/input.h"

namespace talpa::navtest {
namespace {

// Tests the popup menu in pieces, as OpenMenuBox, DrawMenuItem for each label and SelectMenuItem
// in that order, and as a whole through ShowMainMenu. MenuX and MenuY are a wish before opening
// and the corrected place after it, and ItemY moves down 20 pixels with each cell drawn. Opening
// saves the pixels under the box and the end of the selection puts them back, so many tests
// compare whole frames from before and after. The helpers work on the session that Start set up,
// so Start must come first.
class MenuBoxTest : public NavTest {
 protected:
  // A busy picture so that every restored pixel is checked against something.
  void FillPattern() {
    Gfx& g = session_->gfx;
    const int mode = session_->display.VideoMode;
    // Keeps the pattern within the colours of the mode: two in modes 6 and 11, four in mode 4 and
    // sixteen in the others.
    const int colours = mode == 6 || mode == 11 ? 2 : mode == 4 ? 4 : 16;
    for (int y = 0; y <= GfxMaxY(g); ++y) {
      for (int x = 0; x <= GfxMaxX(g); ++x) {
        // The product term keeps neighbouring rows from being shifted copies of each other, so a
        // restore that is off by a row or column shows up. With 16 colours, x 10 and y 3 give (3 +
        // 21 + 30) % 16 = 6.
        GfxSetColor(g, (x / 3 + y * 7 + x * y) % colours);
        GfxPoint(g, x, y);
      }
    }
  }
  int Pixel(int x, int y) const { return GfxGetPixel(session_->gfx, x, y); }
  // Both corners belong to the counted rectangle.
  int Count(int c, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
    return n;
  }
  // Returns a copy, so a frame taken earlier stays as it was while the menu draws.
  std::vector<uint8_t> Frame() const { return session_->platform.video.pixels; }
};

TEST_F(MenuBoxTest, FirstOpeningSitsBelowTheStatusLineOverASaveOfTheScreen) {
  Session& s = Start(16, "x");
  MenuBoxState& m = s.nav.MenuBox;
  m.MenuX = 0;
  m.MenuY = 0;
  FillPattern();
  const std::vector<uint8_t> before = Frame();
  OpenMenuBox(s, 38, 9);
  EXPECT_EQ(m.MenuX, 0);
  EXPECT_EQ(m.MenuY, 15);  // LineHeight of mode 16
  EXPECT_EQ(m.MenuWidth, 38);
  EXPECT_EQ(m.MenuHeight, 180);
  // The saved strip is 38 + 8 = 46 pixels wide, and two pixels share a byte: 46 / 2 = 23.
  EXPECT_EQ(m.MenuRowBytes, 23);
  EXPECT_EQ(m.MenuSaveSize, 4 + 23 * 180);  // header, then 46 pixels at 4 bits a row
  EXPECT_EQ(m.ItemY, 15);
  for (const char* label : {"Help", "Back", "Next", "Move", "Res ", "Auto", "Goto", "Find", "Quit"})
    DrawMenuItem(s, label);
  // Nine cells of 20 pixels from 15 on: 15 + 180 = 195, just below the box.
  EXPECT_EQ(m.ItemY, 195);
  SelectMenuItem(s);
  EXPECT_EQ(Frame(), before);
  EXPECT_EQ(s.input.LastKey, 'X');  // upper-cased
  // A key ended the selection, so no item is chosen, although the pointer lay over one.
  EXPECT_EQ(s.nav.MenuChoice, 0);
  // The pointer was put at the centre: the start offset 70, 10 lies outside.
  EXPECT_EQ(m.MenuPointerDX, 19);
  EXPECT_EQ(m.MenuPointerDY, 90);
}

TEST_F(MenuBoxTest, CellHasItsBevelFillAndShadowedLabel) {
  Session& s = Start(16);
  MenuBoxState& m = s.nav.MenuBox;
  m.MenuX = 100;
  m.MenuY = 50;
  FillPattern();
  const std::vector<uint8_t> before = Frame();
  OpenMenuBox(s, 38, 9);
  DrawMenuItem(s, "Help");
  // The cell covers x 100 to 137 and y 50 to 69. The samples at the corners also fix which edge
  // owns them: top right and bottom left are both dark.
  const int x = 100, y = 50;
  // Light top and left edges, dark right and bottom edges.
  EXPECT_EQ(Pixel(x, y), 15);
  EXPECT_EQ(Pixel(x + 36, y), 15);
  EXPECT_EQ(Pixel(x, y + 18), 15);
  EXPECT_EQ(Pixel(x + 37, y), 8);
  EXPECT_EQ(Pixel(x + 37, y + 19), 8);
  EXPECT_EQ(Pixel(x, y + 19), 8);
  EXPECT_EQ(Pixel(x + 35, y + 2), 3);  // BarBack
  // Nothing beyond the visible width (the save area's 8 extra columns).
  const std::vector<uint8_t> after = Frame();
  const int width = GfxMaxX(s.gfx) + 1;
  for (int row = y; row < y + 20; ++row)
    for (int col = x + 38; col < x + 46; ++col)
      EXPECT_EQ(after[row * width + col], before[row * width + col]) << col << "," << row;
  // The bounds leave out the one-pixel bevel, so only the label and its shadow can add to these
  // counts.
  EXPECT_EQ(Count(10, x + 1, y + 1, x + 36, y + 18) > 20, true);  // MenuText label
  EXPECT_EQ(Count(0, x + 1, y + 1, x + 36, y + 18) > 20, true);   // its shadow
  EXPECT_EQ(m.ItemY, y + 20);
  DrawMenuItem(s, "");  // an empty label draws the bare cell
  // The second cell begins at y + 20. Inside its bevel lie 36 by 18 = 648 pixels, and each must
  // have the fill colour.
  EXPECT_EQ(Count(3, x + 1, y + 21, x + 36, y + 38), 36 * 18);
}

TEST_F(MenuBoxTest, MonoSchemeDrawsTheLabelOnce) {
  Session& s = Start(4);  // a CGA scheme without shadows
  ASSERT_TRUE(s.display.Scheme.MonoScheme);
  s.nav.MenuBox.MenuX = 0;
  s.nav.MenuBox.MenuY = 0;
  OpenMenuBox(s, 38, 9);
  EXPECT_EQ(s.nav.MenuBox.MenuRowBytes, 11);
  DrawMenuItem(s, "Help");
  const int y = s.nav.MenuBox.MenuY;
  const int text = s.display.Scheme.MenuText;
  const int shadow = s.display.Scheme.ShadowColor;
  // With equal colours the two counts below would contradict each other, so the test needs this to
  // hold.
  ASSERT_NE(text, shadow);
  EXPECT_GT(Count(text, 1, y + 1, 36, y + 18), 20);
  EXPECT_EQ(Count(shadow, 1, y + 1, 36, y + 18), 0);
}

TEST_F(MenuBoxTest, Mode11DrawsEachCharacterAtEightPixelSteps) {
  Session& s = Start(11, "", false, Adapter::kHerc);
  s.nav.MenuBox.MenuX = 0;
  s.nav.MenuBox.MenuY = 0;
  OpenMenuBox(s, 38, 9);
  EXPECT_EQ(s.nav.MenuBox.MenuRowBytes, 6);
  const int y = s.nav.MenuBox.MenuY;
  DrawMenuItem(s, "Goto");
  const std::vector<uint8_t> drawn = Frame();
  // The same cell with the characters set one by one.
  s.nav.MenuBox.ItemY = static_cast<int16_t>(y);
  DrawMenuItem(s, "");
  GfxSetColor(s.gfx, s.display.Scheme.ShadowColor);
  for (int k = 0; k < 4; ++k) {
    GfxMoveTo(s.gfx, 4 + 8 * k, y + 9);
    GfxText(s.gfx, std::string(1, "Goto"[k]), 1);
  }
  EXPECT_EQ(Frame(), drawn);
  EXPECT_GT(Count(s.display.Scheme.ShadowColor, 1, y + 1, 36, y + 18), 20);
}

TEST_F(MenuBoxTest, RowBytesByMode) {
  struct Case {
    int mode, bytes;
  };
  // For the 46 saved pixels: half a byte each gives 23, a whole byte 46. One bit each is 5.75
  // bytes and counts as 6, while two bits each is 11.5 bytes and counts as 11. The save and the
  // restore must agree on these sizes.
  const Case cases[] = {{14, 23}, {16, 23}, {18, 23}, {6, 6},  {11, 6},
                        {4, 11},  {20, 46}, {23, 46}, {25, 46}};
  for (const Case& c : cases) EXPECT_EQ(MenuRowBytes(c.mode, 46), c.bytes) << c.mode;
}

TEST_F(MenuBoxTest, ClampsTheBoxOntoTheScreenInOrder) {
  struct Case {
    int mode, x, y, expected_x, expected_y;
  };
  // The right limit uses the saved width of 46, not the visible 38: 639 - 46 = 593. The lower
  // limit is the last row less the height, 349 - 180 = 169 in mode 16. A box exactly on both
  // limits stays put, and a y above the status line's height is raised to it, 18 in mode 18.
  const Case cases[] = {
      {18, 2000, 2000, 639 - 46, 479 - 180},  // bottom right of 640x480
      {18, -50, -50, 0, 18},
      {18, 10, 3, 10, 18},  // never over the status line
      {16, 600, 200, 639 - 46, 349 - 180},
      {4, 300, 100, 319 - 46, 199 - 180},
      {16, 593, 169, 593, 169},
  };
  for (const Case& c : cases) {
    Session& s = Start(c.mode, "x");
    s.nav.MenuBox.MenuX = static_cast<int16_t>(c.x);
    s.nav.MenuBox.MenuY = static_cast<int16_t>(c.y);
    ShowMainMenu(s);
    EXPECT_EQ(s.nav.MenuBox.MenuX, c.expected_x) << c.mode << " " << c.x << "," << c.y;
    EXPECT_EQ(s.nav.MenuBox.MenuY, c.expected_y) << c.mode << " " << c.x << "," << c.y;
  }
}

TEST_F(MenuBoxTest, ClickChoosesTheItemUnderThePointer) {
  struct Case {
    const char* keys;
    int choice;
  };
  // The box at (0, 15), 38 by 180.
  const Case cases[] = {
      {"<click 0 65>", 0},   {"<click 1 65>", 3},    {"<click 37 65>", 3},
      {"<click 38 65>", 0},  {"<click 19 15>", 1},   {"<click 19 14>", 0},
      {"<click 19 34>", 1},  {"<click 19 35>", 2},   {"<click 19 194>", 9},
      {"<click 19 195>", 0}, {"<click 300 300>", 0}, {"<Enter>", 5},  // Enter at the centre: Res
      {"<click 19 105>", 5},
  };
  for (const Case& c : cases) {
    Session& s = Start(16, c.keys);
    s.nav.MenuBox.MenuX = 0;
    s.nav.MenuBox.MenuY = 0;
    ShowMainMenu(s);
    // A click beside the items closes the menu too; it differs from a hit only in the choice of 0.
    EXPECT_TRUE(s.input.LeftClick) << c.keys;
    EXPECT_EQ(s.nav.MenuChoice, c.choice) << c.keys;
  }
}

TEST_F(MenuBoxTest, WhatEndsTheSelection) {
  struct Case {
    const char* keys;
    uint8_t last_key;
    bool right, middle;
  };
  // Esc acts as a right click and leaves 'Z'; a middle click leaves 255. Digits and arrow keys do
  // not end the selection, so the first other key in the string does.
  const Case cases[] = {
      {"n", 'N', false, false},
      {"5x", 'X', false, false},  // digits keep it open
      {"1234567890q", 'Q', false, false},
      {"<Up><Down><PgDn>b", 'B', false, false},
      {"<F1>", 59, false, false},
      {";", 59, false, false},
      {"<Esc>", 'Z', true, false},
      {"<rclick 19 65>", 'Z', true, false},
      {"<mclick 19 65>", 255, false, true},
      {"?", '?', false, false},
  };
  for (const Case& c : cases) {
    Session& s = Start(16, c.keys);
    ShowMainMenu(s);
    EXPECT_EQ(s.input.LastKey, c.last_key) << c.keys;
    EXPECT_EQ(s.input.RightClick, c.right) << c.keys;
    EXPECT_EQ(s.input.MiddleClick, c.middle) << c.keys;
    EXPECT_EQ(s.nav.MenuChoice, 0) << c.keys;
  }
}

TEST_F(MenuBoxTest, PointerReturnsToTheRememberedOffset) {
  struct Case {
    int dx, dy, x, y;  // offset, and where the pointer lands in the box at (0, 15)
  };
  // Offsets from 0 to 38 across and 0 to 180 down are taken, both ends included. If either one is
  // outside, both are dropped for the centre: 39, 50 lands at 19, 15 + 90 = 105, although its 50
  // would have been usable.
  const Case cases[] = {{70, 10, 19, 105}, {10, 50, 10, 65},   {38, 180, 38, 195},
                        {39, 50, 19, 105}, {10, 181, 19, 105}, {-1, 50, 19, 105},
                        {0, 0, 0, 15}};
  for (const Case& c : cases) {
    Session& s = Start(16, "x");
    s.nav.MenuBox.MenuX = 0;
    s.nav.MenuBox.MenuY = 0;
    s.nav.MenuBox.MenuPointerDX = static_cast<int16_t>(c.dx);
    s.nav.MenuBox.MenuPointerDY = static_cast<int16_t>(c.dy);
    ShowMainMenu(s);
    EXPECT_EQ(s.pointer.PointerX, c.x) << c.dx << "," << c.dy;
    EXPECT_EQ(s.pointer.PointerY, c.y) << c.dx << "," << c.dy;
    // The place is stored again relative to the box, which is why the 15 of its top edge comes
    // off.
    EXPECT_EQ(s.nav.MenuBox.MenuPointerDX, c.x);
    EXPECT_EQ(s.nav.MenuBox.MenuPointerDY, c.y - 15);
  }
}

TEST_F(MenuBoxTest, KeypadDigitsMoveTheSoftwarePointerAndTheScreenComesBack) {
  // Without a mouse: "2" moves the arrow 8 down, Enter then chooses there.
  Session& s = Start(16, "2222<Enter>", true);
  s.nav.MenuBox.MenuX = 0;
  s.nav.MenuBox.MenuY = 0;
  FillPattern();
  const std::vector<uint8_t> before = Frame();
  ShowMainMenu(s);
  // From the centre at y 105, four steps of 8 reach 137, and (137 - 15) / 20 + 1 makes that item
  // 7.
  EXPECT_EQ(s.pointer.PointerY, 105 + 32);
  EXPECT_EQ(s.nav.MenuChoice, 7);  // Goto: y 135..154
  // The drawn arrow has to be gone as well, not only the box.
  EXPECT_EQ(Frame(), before);
}

TEST_F(MenuBoxTest, MoveSetsTheBoxDownWhereThePointerStops) {
  struct Case {
    const char* keys;
    int x, y;
  };
  // Here the visible size sets the limits, so the far corner gives 639 - 38 = 601 and 349 - 180 =
  // 169. An arrow key moves by one pixel: from 10, 20 two Rights and a Down lead to 12, 21.
  const Case cases[] = {
      {"<click 300 150>", 300, 150},
      {"<move 250 100><rclick 250 100>", 250, 100},  // a right click keeps the place too
      {"<click 639 349>", 639 - 38, 349 - 180},      // clamped by the visible size
      {"<click 100 3>", 100, 15},                    // not over the status line
      {"<Right><Right><Down><Enter>", 12, 21},
  };
  for (const Case& c : cases) {
    Session& s = Start(16, c.keys);
    MenuBoxState& m = s.nav.MenuBox;
    m.MenuX = 10;
    m.MenuY = 20;
    FillPattern();
    const std::vector<uint8_t> before = Frame();
    MoveMenuBox(s);
    EXPECT_EQ(m.MenuX, c.x) << c.keys;
    EXPECT_EQ(m.MenuY, c.y) << c.keys;
    // The XOR outline is drawn twice at every place: nothing is left of it.
    EXPECT_EQ(Frame(), before) << c.keys;
  }
}

TEST_F(MenuBoxTest, BoxDraggedToTheRightEdgeOpensEightPixelsFurtherLeft) {
  Session& s = Start(16, "<click 639 100>x");
  MenuBoxState& m = s.nav.MenuBox;
  MoveMenuBox(s);
  // Move allows 639 - 38 = 601, but opening needs room for the 46 saved columns and so corrects
  // the place to 593. The corrected value is kept in MenuX.
  EXPECT_EQ(m.MenuX, 601);
  ShowMainMenu(s);
  EXPECT_EQ(m.MenuX, 593);
  EXPECT_EQ(m.MenuY, 100);
}

TEST_F(MenuBoxTest, ClosingPutsBackEveryPixelInEveryGraphicsMode) {
  struct Case {
    int mode;
    int16_t x, y;  // asked for; 2000 ends at the bottom-right corner
  };
  std::vector<Case> cases;
  // Each mode is tried at both ends of the screen, because the saved rows are packed differently
  // from mode to mode.
  for (const int mode : {4, 6, 11, 14, 16, 18, 20, 23, 25}) {
    cases.push_back({mode, 0, 0});
    cases.push_back({mode, 2000, 2000});
  }
  for (const Case& c : cases) {
    Session& s = Start(c.mode, "x", false, c.mode == 11 ? Adapter::kHerc : Adapter::kSvga);
    // Makes sure that the requested mode is really the one in use; mode 11 is asked for with
    // another adapter than the rest.
    ASSERT_EQ(s.display.VideoMode, c.mode);
    s.nav.MenuBox.MenuX = c.x;
    s.nav.MenuBox.MenuY = c.y;
    FillPattern();
    const std::vector<uint8_t> before = Frame();
    ShowMainMenu(s);
    EXPECT_EQ(s.input.LastKey, 'X') << c.mode;
    EXPECT_EQ(Frame(), before) << c.mode << " at " << c.x;
    // The save must also be released, not just copied back, once the menu has closed.
    EXPECT_TRUE(s.nav.MenuBox.MenuSave.empty()) << c.mode;
  }
}

}  // namespace
}  // namespace talpa::navtest

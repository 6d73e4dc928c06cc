// The Move command: an XOR outline of the closed box follows the pointer
// until a click or Enter/Esc sets it down.
#include "gfx/gfx.h"
#include "navigation/menu_box.h"
#include "navigation/navigation_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

// A second XOR drawing at the same place restores the pixels, so MoveMenuBox draws the outline,
// polls until the pointer moves or a button is clicked, and erases it before changing MenuX or
// MenuY. The pointer stands for the box's top-left corner throughout.
void DrawOutline(NavigationSession& s) {
  const MenuBoxState& m = s.nav.MenuBox;
  GfxDrawBoxXor(s.gfx, m.MenuX, m.MenuX + m.MenuWidth, m.MenuY, m.MenuY + m.MenuHeight);
}

}  // namespace

void MoveMenuBox(NavigationSession& s) {
  MenuBoxState& m = s.nav.MenuBox;
  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  Gfx& g = s.gfx;
  FlushInput(s);
  GfxSetBoxDepth(g, 3, 3);
  GfxSetColor(g, s.display.Scheme.MonoScheme ? 15 : 14);
  // Starting the pointer at the corner keeps the box from jumping on the first poll.
  ptr.PointerX = m.MenuX;
  ptr.PointerY = m.MenuY;
  MovePointer(s);
  do {
    DrawOutline(s);
    const UntimedWait untimed(s.platform);
    do {
      PollInput(s);
    } while (ptr.PointerX == m.MenuX && ptr.PointerY == m.MenuY && !in.LeftClick && !in.RightClick);
    DrawOutline(s);
    const int max_x = GfxMaxX(g);
    const int max_y = GfxMaxY(g);
    // With max_x 639 and a width of 38, a pointer at 620 is pulled back to 601.
    if (ptr.PointerX + m.MenuWidth > max_x)
      ptr.PointerX = static_cast<int16_t>(max_x - m.MenuWidth);
    if (ptr.PointerY + m.MenuHeight > max_y) {
      ptr.PointerY = static_cast<int16_t>(max_y - m.MenuHeight);
    }
    if (ptr.PointerY < s.display.LineHeight) ptr.PointerY = s.display.LineHeight;
    MovePointer(s);
    m.MenuX = ptr.PointerX;
    m.MenuY = ptr.PointerY;
  } while (!in.LeftClick && !in.RightClick);
  GfxSetColor(g, s.drawing.CurrentColor);
}

}  // namespace talpa

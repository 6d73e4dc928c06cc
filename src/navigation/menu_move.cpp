// The Move command: an XOR outline of the closed box follows the pointer
// until a click or Enter/Esc sets it down.
#include "gfx/gfx.h"
#include "navigation/menu_box.h"
#include "program/session.h"
#include "ui/input.h"

namespace talpa {

namespace {

void DrawOutline(Session& s) {
  const MenuBoxState& m = s.nav.MenuBox;
  GfxDrawBoxXor(s.gfx, m.MenuX, m.MenuX + m.MenuWidth, m.MenuY, m.MenuY + m.MenuHeight);
}

}  // namespace

void MoveMenuBox(Session& s) {
  MenuBoxState& m = s.nav.MenuBox;
  InputState& in = s.input;
  Gfx& g = s.gfx;
  FlushInput(s);
  GfxSetBoxDepth(g, 3, 3);
  GfxSetColor(g, s.program.Scheme.MonoScheme ? 15 : 14);
  in.PointerX = m.MenuX;
  in.PointerY = m.MenuY;
  MovePointer(s);
  do {
    DrawOutline(s);
    const UntimedWait untimed(s.platform);
    do {
      PollInput(s);
    } while (in.PointerX == m.MenuX && in.PointerY == m.MenuY && !in.LeftClick && !in.RightClick);
    DrawOutline(s);
    const int max_x = GfxMaxX(g);
    const int max_y = GfxMaxY(g);
    if (in.PointerX + m.MenuWidth > max_x) in.PointerX = static_cast<int16_t>(max_x - m.MenuWidth);
    if (in.PointerY + m.MenuHeight > max_y) {
      in.PointerY = static_cast<int16_t>(max_y - m.MenuHeight);
    }
    if (in.PointerY < s.program.LineHeight) in.PointerY = s.program.LineHeight;
    MovePointer(s);
    m.MenuX = in.PointerX;
    m.MenuY = in.PointerY;
  } while (!in.LeftClick && !in.RightClick);
  GfxSetColor(g, s.script.CurrentColor);
}

}  // namespace talpa

// The mouse driver as the kit sees it: present only in graphics modes, its
// range the screen, its cursor drawn by the backend over the frame.
#include "gfx/gfx_internal.h"

namespace talpa {

using namespace gfx_detail;

void GfxMouseFin(Gfx& g) {
  if (g.mouse_initialised) SetMouseCursorVisible(*g.platform, false);
  g.mouse_initialised = false;
  g.mouse_visible = false;
}

int GfxMouseInit(Gfx& g) {
  g.mouse_initialised = false;
  g.mouse_visible = false;
  if (!MousePresent(*g.platform) || !Video(g).graphics) return 0;
  SetMouseRange(*g.platform, GfxMaxX(g), GfxMaxY(g));
  SetMouseCursorVisible(*g.platform, false);
  g.mouse_initialised = true;
  return 3;
}

void GfxMouseVisible(Gfx& g, int on) {
  if (!g.mouse_initialised) return;
  g.mouse_visible = on != 0;
  SetMouseCursorVisible(*g.platform, g.mouse_visible);
}

void GfxMouseMoveTo(Gfx& g, int x, int y) {
  if (!g.mouse_initialised) return;
  SetMousePosition(*g.platform, x, y);
}

void GfxMousePos(Gfx& g, int& x, int& y, int& buttons) {
  if (!g.mouse_initialised) {
    x = 0;
    y = 0;
    buttons = 0;
    return;
  }
  const MouseReading m = ReadMouse(*g.platform);
  x = m.x;
  y = m.y;
  buttons = m.buttons;
}

}  // namespace talpa

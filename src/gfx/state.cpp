// The kit's drawing state: current position, colour and clip region.
#include "gfx/gfx_internal.h"

namespace talpa {

void GfxMoveTo(Gfx& g, int x, int y) {
  g.cur_x = x;
  g.cur_y = y;
}
int GfxGetX(const Gfx& g) {
  return g.cur_x;
}
int GfxGetY(const Gfx& g) {
  return g.cur_y;
}

// The colour is kept as given; drawing uses as many low bits as the mode has.
void GfxSetColor(Gfx& g, int c) {
  g.color = c;
}
int GfxGetColor(const Gfx& g) {
  return g.color;
}

// Kept as given: drawing cuts it to the screen, and a region with min > max
// lets nothing through.
void GfxSetClip(Gfx& g, int min_x, int max_x, int min_y, int max_y) {
  g.clip = {min_x, max_x, min_y, max_y};
}

}  // namespace talpa

// Placeholder until stroke text lands; replaced by its implementation.
#include "gfx/gfx.h"

namespace talpa {

void GfxSetWorld(Gfx& g, double xmin, double xmax, double ymin, double ymax) {
  g.stroke.world_xmin = xmin;
  g.stroke.world_xmax = xmax;
  g.stroke.world_ymin = ymin;
  g.stroke.world_ymax = ymax;
}
void GfxSetAngle(Gfx& g, double degrees) { g.stroke.angle_deg = degrees; }
void GfxSetRatio(Gfx& g, double ratio) {
  if (ratio > 0) g.stroke.ratio = ratio;
}
void GfxSetSize(Gfx& g, double size_px) {
  if (size_px > 0) g.stroke.size_px = size_px;
}
void GfxStrokeText(Gfx&, std::string_view, int, int) {}

}  // namespace talpa

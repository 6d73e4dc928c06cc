#pragma once
// Stroke-text state of the kit (world mapping, angle, size, ratio).

namespace talpa {

struct StrokeState {
  double world_xmin = 0, world_xmax = 639, world_ymin = 349, world_ymax = 0;
  double angle_deg = 0;
  double ratio = 1.0;
  double size_px = 16;
};

}  // namespace talpa

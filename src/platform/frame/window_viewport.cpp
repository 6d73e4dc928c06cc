/*
 * Converts between frame, window and pointer coordinates. FitFrame turns a frame and its pixel
 * aspect into a centred rectangle, and MapToKit takes such a rectangle to lead a pointer position
 * back to the frame.
 */
#include "platform/frame/window_viewport.h"

#include <algorithm>
#include <cmath>

namespace talpa {

double ShownWidth(Size frame, PixelAspect aspect, bool square_pixels) {
  if (square_pixels || aspect.num <= 0 || aspect.den <= 0) return frame.w;
  // A 640x400 frame with aspect 5:6 is about 533.3 wide, which is 4:3.
  return static_cast<double>(frame.w) * aspect.num / aspect.den;
}

Viewport FitFrame(Size frame, PixelAspect aspect, bool square_pixels, Size out, FitSteps steps) {
  if (frame.w <= 0 || frame.h <= 0 || out.w <= 0 || out.h <= 0) return {};
  const double ratio = ShownWidth(frame, aspect, square_pixels) / frame.h;
  // Tries the full height first and falls back to the full width if that is too wide.
  double h = out.h;
  double w = h * ratio;
  if (w > out.w) {
    w = out.w;
    h = w / ratio;
  }
  // The small addition keeps a height that rounding left just under a whole multiple from losing a
  // step.
  const int whole = static_cast<int>(std::floor(h / frame.h + 1e-9));
  if (steps == FitSteps::kWhole && whole >= 1) {
    h = whole * frame.h;
    w = h * ratio;
  }
  Viewport v;
  v.w = std::clamp(static_cast<int>(std::lround(w)), 1, out.w);
  v.h = std::clamp(static_cast<int>(std::lround(h)), 1, out.h);
  v.x = (out.w - v.w) / 2;
  v.y = (out.h - v.h) / 2;
  return v;
}

Size StartWindowSize(int scale, Size usable) {
  constexpr int kBaseW = 640, kBaseH = 480;
  // For 2560x1440 this stops at 3: four steps would need 1920 rows.
  if (scale <= 0) {
    scale = 1;
    while ((scale + 1) * kBaseW <= usable.w && (scale + 1) * kBaseH <= usable.h) ++scale;
  }
  scale = std::min(scale, 16);
  return {kBaseW * scale, kBaseH * scale};
}

KitPoint MapToKit(const Viewport& view, Size frame, double px, double py, int max_x, int max_y) {
  KitPoint k;
  if (view.w <= 0 || view.h <= 0) return k;
  const double fx = std::floor((px - view.x) * frame.w / view.w);
  const double fy = std::floor((py - view.y) * frame.h / view.h);
  // Clamped while still a double, so that a far-off pointer cannot overflow the conversion to int.
  k.x = static_cast<int>(std::clamp(fx, 0.0, static_cast<double>(std::max(max_x, 0))));
  k.y = static_cast<int>(std::clamp(fy, 0.0, static_cast<double>(std::max(max_y, 0))));
  return k;
}

}  // namespace talpa

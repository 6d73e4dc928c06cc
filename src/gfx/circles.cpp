// Circles and ellipses about the current position (midpoint algorithm).
#include <algorithm>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace {

using namespace gfx_detail;

constexpr int64_t kMaxRadius = 32767;  // the scripts' number range

void Plot4(Gfx& g, const Rect& area, int64_t cx, int64_t cy, int64_t x, int64_t y, uint8_t c) {
  auto plot = [&](int64_t px, int64_t py) {
    if (px >= area.min_x && px <= area.max_x && py >= area.min_y && py <= area.max_y) {
      Video(g).Row(static_cast<int>(py))[px] = c;
    }
  };
  plot(cx + x, cy + y);
  plot(cx - x, cy + y);
  plot(cx + x, cy - y);
  plot(cx - x, cy - y);
}

void DrawEllipse(Gfx& g, int64_t rx, int64_t ry) {
  if (rx < 0 || ry < 0) return;
  rx = std::min(rx, kMaxRadius);
  ry = std::min(ry, kMaxRadius);
  const Rect area = ClipRect(g);
  if (area.Empty()) return;
  const uint8_t c = DrawColour(g);
  const int64_t cx = g.cur_x, cy = g.cur_y;
  // Wholly outside the clip region: nothing to visit.
  if (cx + rx < area.min_x || cx - rx > area.max_x || cy + ry < area.min_y ||
      cy - ry > area.max_y) {
    return;
  }
  if (rx == 0 || ry == 0) {  // a flat ellipse is a line
    for (int64_t x = 0; x <= rx; ++x) Plot4(g, area, cx, cy, x, 0, c);
    for (int64_t y = 0; y <= ry; ++y) Plot4(g, area, cx, cy, 0, y, c);
    return;
  }
  const int64_t a2 = rx * rx, b2 = ry * ry;
  int64_t x = 0, y = ry;
  // Region 1: slope above -1; decisions scaled by 4 to stay integral.
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  int64_t sx = 0, sy = 2 * a2 * y;
  while (sx < sy) {
    Plot4(g, area, cx, cy, x, y, c);
    ++x;
    sx += 2 * b2;
    if (d < 0) {
      d += 4 * (sx + b2);
    } else {
      --y;
      sy -= 2 * a2;
      d += 4 * (sx - sy + b2);
    }
  }
  // Region 2: evaluated at (x + 1/2, y - 1), ordered so no term overflows.
  d = (b2 * (2 * x + 1) * (2 * x + 1) - 4 * a2 * b2) + 4 * a2 * (y - 1) * (y - 1);
  while (y >= 0) {
    if (y == 0) {
      // A flat ellipse leaves region 1 early; its ends run along the axis.
      for (int64_t xx = x; xx <= std::max(x, rx); ++xx) Plot4(g, area, cx, cy, xx, 0, c);
      break;
    }
    Plot4(g, area, cx, cy, x, y, c);
    --y;
    sy -= 2 * a2;
    if (d > 0) {
      d += 4 * (a2 - sy);
    } else {
      ++x;
      sx += 2 * b2;
      d += 4 * (sx - sy + a2);
    }
  }
}

}  // namespace

// The vertical radius follows the pixel aspect, so the circle looks round.
void GfxCircle(Gfx& g, int r) {
  if (r < 0) return;
  const PixelAspect a = Video(g).aspect;
  const int64_t den = a.den > 0 ? a.den : 1;
  const int64_t ry = (int64_t{r} * a.num + den / 2) / den;
  DrawEllipse(g, r, ry);
  Video(g).Touch();
}

void GfxEllipse(Gfx& g, int rx, int ry) {
  DrawEllipse(g, rx, ry);
  Video(g).Touch();
}

}  // namespace talpa

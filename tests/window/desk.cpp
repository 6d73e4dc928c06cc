/*
 * Judges grabs of the X screen: whether a snapshot shows at a given rectangle, and how far the lit
 * pixels reach within an area. Waiting takes a fresh grab for each try and hands it to the
 * caller's test, for which the picture comparison is suited. An empty grab counts there as no
 * match, so it cannot end the wait.
 */
#include "desk.h"

#include <algorithm>
#include <cstdlib>

namespace talpa::test {

bool ShowsPicture(const RgbImage& screen, const Rect& shown, const PngImage& want, int step) {
  if (screen.rgb.empty() || !want.ok || shown.w <= 0 || shown.h <= 0) return false;
  const Size frame{static_cast<int>(want.width), static_cast<int>(want.height)};
  int samples = 0;
  // The driver's cursor is drawn over the picture, never into it: what
  // differs may lie within one cursor's box.
  constexpr int kCursorBox = 24;
  // The box around the mismatches so far, inverted at first so that the first mismatch sets all
  // four edges.
  int x0 = frame.w, y0 = frame.h, x1 = -1, y1 = -1;
  for (int ky = 1; ky + 1 < frame.h; ky += step) {
    for (int kx = 1; kx + 1 < frame.w; kx += step) {
      const auto colour = want.Rgb(kx, ky);
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = want.Rgb(kx + dx, ky + dy) == colour;
      if (!flat) continue;
      const auto [sx, sy] = ScreenPoint(shown, frame, kx, ky);
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return false;
      const auto got = PixelAt(screen, sx, sy);
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(got[c] - colour[c]) <= 2;
      if (!same) {
        x0 = std::min(x0, kx);
        y0 = std::min(y0, ky);
        x1 = std::max(x1, kx);
        y1 = std::max(y1, ky);
        // Mismatches at columns 100 and 123 still fit one cursor; 100 and 124 do not.
        if (x1 - x0 >= kCursorBox || y1 - y0 >= kCursorBox) return false;
      }
      ++samples;
    }
  }
  // Without a single flat sample nothing was compared, which must not pass as a match.
  return samples > 0;
}

Rect LitArea(const RgbImage& img, const Rect& area) {
  int x0 = area.x + area.w, y0 = area.y + area.h, x1 = -1, y1 = -1;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, img.height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, img.width); ++x) {
      if (img.Dark(x, y)) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  // Both edges are inclusive: lit columns 10 to 12 give a width of 3.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool WaitForScreen(const XvfbServer& x, const std::string& dir,
                   const std::function<bool(const RgbImage&)>& done, int timeout_ms) {
  return WaitUntil([&] { return done(GrabScreen(x, dir)); }, timeout_ms);
}

}  // namespace talpa::test

// Points, lines, dashed lines, filled rectangles and erasing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace gfx_detail {

void NoteText(Gfx& g, std::string_view text, const Rect& box, int height) {
  const Rect on_screen = Intersect(FrameRect(g), box);
  if (on_screen.Empty()) return;
  g.words.Add(text, {on_screen.min_x, on_screen.max_x, on_screen.min_y, on_screen.max_y}, height);
}

void FillIn(Gfx& g, const Rect& area, Rect r, uint8_t colour) {
  r = Intersect(r, area);
  if (r.Empty()) return;
  NoteCover(g, r);
  VideoMemory& v = Video(g);
  const std::size_t n = static_cast<std::size_t>(r.max_x - r.min_x + 1);
  for (int y = r.min_y; y <= r.max_y; ++y) std::memset(v.Row(y) + r.min_x, colour, n);
}

namespace {

// The pixels of the line from (x0, y0) to (x1, y1), both ends included:
// step i along the major axis puts the minor coordinate at the rounded
// exact value. Only the steps that can reach `area` are visited, so a line of
// any length costs at most a screen's width. `visit(i, x, y)` sees each pixel
// inside `area` with its step number.
template <typename Visit>
void TraceLine(const Rect& area, int x0, int y0, int x1, int y1, Visit visit) {
  if (area.Empty()) return;
  const bool x_major = std::llabs(int64_t{x1} - x0) >= std::llabs(int64_t{y1} - y0);
  // Traced from the end with the lower major coordinate, so that a line drawn
  // either way covers the same pixels; steps still count from (x0, y0).
  const bool reversed = x_major ? x1 < x0 : y1 < y0;
  if (reversed) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int64_t dx = int64_t{x1} - x0;
  const int64_t dy = int64_t{y1} - y0;
  const int64_t n = x_major ? dx : dy;  // >= 0
  const int64_t minor_len = std::llabs(x_major ? dy : dx);
  const int minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
  const int64_t major0 = x_major ? x0 : y0;
  const int64_t minor0 = x_major ? y0 : x0;
  // Only the steps whose major coordinate lies inside the area.
  const int64_t lo = x_major ? area.min_x : area.min_y;
  const int64_t hi = x_major ? area.max_x : area.max_y;
  const int64_t i_first = std::max<int64_t>(lo - major0, 0);
  const int64_t i_last = std::min<int64_t>(hi - major0, n);
  for (int64_t i = i_first; i <= i_last; ++i) {
    const int64_t off =
        n == 0 ? 0 : static_cast<int64_t>((__int128{2} * i * minor_len + n) / (2 * n));
    const int64_t major = major0 + i;
    const int64_t minor = minor0 + minor_step * off;
    const int64_t x = x_major ? major : minor;
    const int64_t y = x_major ? minor : major;
    if (x >= area.min_x && x <= area.max_x && y >= area.min_y && y <= area.max_y) {
      visit(reversed ? n - i : i, static_cast<int>(x), static_cast<int>(y));
    }
  }
}

}  // namespace
}  // namespace gfx_detail

using namespace gfx_detail;

void GfxPoint(Gfx& g, int x, int y) {
  const Rect area = ClipRect(g);
  if (!area.Contains(x, y)) return;
  Video(g).Row(y)[x] = DrawColour(g);
  Video(g).Touch();
}

int GfxGetPixel(const Gfx& g, int x, int y) {
  if (!FrameRect(g).Contains(x, y)) return 0;
  const VideoMemory& v = Video(g);
  return v.pixels[static_cast<std::size_t>(y) * v.width_px + x];
}

void GfxDrawTo(Gfx& g, int x, int y) {
  const uint8_t c = DrawColour(g);
  TraceLine(ClipRect(g), g.cur_x, g.cur_y, x, y,
            [&](int64_t, int px, int py) { Video(g).Row(py)[px] = c; });
  g.cur_x = x;
  g.cur_y = y;
  Video(g).Touch();
}

// Bit 15 of the pattern is the first pixel; the pattern starts afresh with
// every line, and its phase counts clipped pixels too.
void GfxDashTo(Gfx& g, int x, int y, uint16_t pattern) {
  const uint8_t c = DrawColour(g);
  TraceLine(ClipRect(g), g.cur_x, g.cur_y, x, y, [&](int64_t i, int px, int py) {
    if (pattern & (0x8000u >> (i % 16))) Video(g).Row(py)[px] = c;
  });
  g.cur_x = x;
  g.cur_y = y;
  Video(g).Touch();
}

// An empty range (min above max) fills nothing.
void GfxFillRect(Gfx& g, int min_x, int max_x, int min_y, int max_y) {
  FillIn(g, FrameRect(g), {min_x, max_x, min_y, max_y}, DrawColour(g));
  Video(g).Touch();
}

void GfxFillRectClipped(Gfx& g, int min_x, int max_x, int min_y, int max_y) {
  FillIn(g, ClipRect(g), {min_x, max_x, min_y, max_y}, DrawColour(g));
  Video(g).Touch();
}

void GfxErase(Gfx& g) {
  g.words.Clear();
  VideoMemory& v = Video(g);
  std::fill(v.pixels.begin(), v.pixels.end(), uint8_t{0});
  v.Touch();
}

}  // namespace talpa

// Outlined boxes, box depth and the XOR outline.
#include <algorithm>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace gfx_detail {
namespace {

// Calls `span(y, x_from, x_to)` once for each row piece of the outline of `r`
// that is `dx` columns and `dy` rows thick on the inside, so that no pixel is
// visited twice; pieces are cut to `area`.
template <typename Span>
void OutlineSpans(const Rect& area, const Rect& r, int dx, int dy, Span span) {
  if (r.Empty() || dx <= 0 || dy <= 0) return;
  const int64_t inner_top = int64_t{r.min_y} + dy;     // first row below the top band
  const int64_t inner_bottom = int64_t{r.max_y} - dy;  // last row above the bottom band
  const int64_t left_end = int64_t{r.min_x} + dx - 1;
  const int64_t right_start = int64_t{r.max_x} - dx + 1;
  const int y_from = std::max(r.min_y, area.min_y);
  const int y_to = std::min(r.max_y, area.max_y);
  auto emit = [&](int y, int64_t a, int64_t b) {
    a = std::max<int64_t>(a, area.min_x);
    b = std::min<int64_t>(b, area.max_x);
    if (a <= b) span(y, static_cast<int>(a), static_cast<int>(b));
  };
  for (int y = y_from; y <= y_to; ++y) {
    if (y < inner_top || y > inner_bottom || left_end + 1 >= right_start) {
      emit(y, r.min_x, r.max_x);
    } else {
      emit(y, r.min_x, left_end);
      emit(y, right_start, r.max_x);
    }
  }
}

// The words under the outline's four bands (the whole box when they meet).
void CoverBands(Gfx& g, const Rect& area, const Rect& r) {
  const int dx = g.box_depth_x, dy = g.box_depth_y;
  if (r.Empty() || dx <= 0 || dy <= 0) return;
  const int64_t width = int64_t{r.max_x} - r.min_x + 1, height = int64_t{r.max_y} - r.min_y + 1;
  if (2 * int64_t{dx} >= width || 2 * int64_t{dy} >= height) {
    NoteCover(g, Intersect(area, r));
    return;
  }
  for (const Rect& band : {Rect{r.min_x, r.max_x, r.min_y, r.min_y + dy - 1},
                           Rect{r.min_x, r.max_x, r.max_y - dy + 1, r.max_y},
                           Rect{r.min_x, r.min_x + dx - 1, r.min_y, r.max_y},
                           Rect{r.max_x - dx + 1, r.max_x, r.min_y, r.max_y}}) {
    NoteCover(g, Intersect(area, band));
  }
}

}  // namespace
}  // namespace gfx_detail

using namespace gfx_detail;

void GfxSetBoxDepth(Gfx& g, int dx, int dy) {
  g.box_depth_x = dx;
  g.box_depth_y = dy;
}

// The outline lies inside the rectangle; a depth of 0 or less draws nothing.
void GfxDrawBox(Gfx& g, int min_x, int max_x, int min_y, int max_y) {
  const uint8_t c = DrawColour(g);
  VideoMemory& v = Video(g);
  const Rect area = ClipRect(g);
  OutlineSpans(area, {min_x, max_x, min_y, max_y}, g.box_depth_x, g.box_depth_y,
               [&](int y, int a, int b) { std::fill(v.Row(y) + a, v.Row(y) + b + 1, c); });
  CoverBands(g, area, {min_x, max_x, min_y, max_y});
  v.Touch();
}

// Every outline pixel is flipped exactly once, so drawing it again erases it.
void GfxDrawBoxXor(Gfx& g, int min_x, int max_x, int min_y, int max_y) {
  const uint8_t c = DrawColour(g);
  VideoMemory& v = Video(g);
  OutlineSpans(ClipRect(g), {min_x, max_x, min_y, max_y}, g.box_depth_x, g.box_depth_y,
               [&](int y, int a, int b) {
                 uint8_t* row = v.Row(y);
                 for (int x = a; x <= b; ++x) row[x] ^= c;
               });
  v.Touch();
}

}  // namespace talpa

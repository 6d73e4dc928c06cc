// Flood fill: an iterative scanline fill of the 4-connected area of the start
// pixel's colour, within the clip region. The pending spans live on a heap
// vector, so no area, however twisted, can overflow anything.
#include <vector>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace {

using namespace gfx_detail;

// A run of row `y` (x1..x2) whose neighbours in row `y + dy` are to be scanned.
struct Span {
  int y, x1, x2, dy;
};

}  // namespace

void GfxPaint(Gfx& g, int x, int y) {
  const Rect area = ClipRect(g);
  if (!area.Contains(x, y)) return;
  VideoMemory& v = Video(g);
  const uint8_t old_colour = v.Row(y)[x];
  const uint8_t new_colour = DrawColour(g);
  if (old_colour == new_colour) return;

  std::vector<Span> stack;
  stack.reserve(256);
  auto push = [&](int sy, int x1, int x2, int dy) {
    if (sy + dy >= area.min_y && sy + dy <= area.max_y) stack.push_back({sy, x1, x2, dy});
  };
  push(y, x, x, 1);       // scans the row below the start
  push(y + 1, x, x, -1);  // scans the start row; popped first
  while (!stack.empty()) {
    const Span s = stack.back();
    stack.pop_back();
    const int row_y = s.y + s.dy;
    uint8_t* row = v.Row(row_y);
    int cx = s.x1;
    while (cx >= area.min_x && row[cx] == old_colour) row[cx--] = new_colour;
    bool in_run = cx < s.x1;
    int left = cx + 1;
    if (in_run) {
      if (left < s.x1) push(row_y, left, s.x1 - 1, -s.dy);  // leaks round the left end
      cx = s.x1 + 1;
    }
    for (;;) {
      if (in_run) {
        while (cx <= area.max_x && row[cx] == old_colour) row[cx++] = new_colour;
        push(row_y, left, cx - 1, s.dy);
        if (cx > s.x2 + 1) push(row_y, s.x2 + 1, cx - 1, -s.dy);  // leaks round the right end
      }
      for (++cx; cx <= s.x2 && row[cx] != old_colour; ++cx) {
      }
      if (cx > s.x2) break;
      left = cx;
      in_run = true;
    }
  }
  v.Touch();
}

}  // namespace talpa

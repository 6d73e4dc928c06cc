// ROM text: the adapter's CP437 characters, foreground pixels only, placed by
// the justification about the current position. Not cut by the clip region,
// only by the screen's edges. The current position stays where it was.
//
// Justification: horizontally the text starts at x (left), is centred on x,
// or ends at x (right); vertically its bottom row, middle or top row is at y.
#include <algorithm>

#include "gfx/gfx_internal.h"
#include "platform/text/rom_font.h"

namespace talpa {

using namespace gfx_detail;

void GfxJustify(Gfx& g, int xj, int yj) {
  g.justify_x = std::clamp(xj, -1, 1);
  g.justify_y = std::clamp(yj, -1, 1);
}

int GfxCharWidth(const Gfx& g) {
  const ModeInfo* m = FindMode(g.mode);
  return m ? m->glyph_width : 8;
}

int GfxCharHeight(const Gfx& g) {
  const ModeInfo* m = FindMode(g.mode);
  return m ? m->glyph_rows : 16;
}

void GfxText(Gfx& g, std::string_view text, int n) {
  const Rect frame = FrameRect(g);
  if (frame.Empty() || n <= 0) return;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(n));
  const int cw = GfxCharWidth(g);
  const int ch = GfxCharHeight(g);
  const int64_t width = static_cast<int64_t>(count) * cw;
  int64_t x0 = g.cur_x;
  if (g.justify_x == 0) x0 -= width / 2;
  if (g.justify_x > 0) x0 -= width - 1;
  int64_t y0 = g.cur_y;  // top row of the characters
  if (g.justify_y < 0) y0 -= ch - 1;
  if (g.justify_y == 0) y0 -= ch / 2;
  if (x0 > frame.max_x || x0 + width <= 0 || y0 > frame.max_y || y0 + ch <= 0) return;
  {
    // Cut to the screen before narrowing: the text may start far off it.
    const auto cut = [](int64_t v) {
      return static_cast<int>(std::clamp<int64_t>(v, -1, 1 << 20));
    };
    NoteText(g, text.substr(0, count), {cut(x0), cut(x0 + width - 1), cut(y0), cut(y0 + ch - 1)},
             ch);
  }

  const uint8_t colour = DrawColour(g);
  VideoMemory& v = Video(g);
  for (std::size_t k = 0; k < count; ++k) {
    const int64_t cx = x0 + static_cast<int64_t>(k) * cw;
    if (cx > frame.max_x) break;
    if (cx + cw <= 0) continue;
    const auto code = static_cast<uint8_t>(text[k]);
    const uint8_t* glyph = RomGlyph(ch, code);
    if (!glyph) continue;
    // In 9-wide cells the line-drawing characters run on into the ninth column.
    const bool extend = cw > 8 && code >= 0xC0 && code <= 0xDF;
    for (int r = 0; r < ch; ++r) {
      const int64_t y = y0 + r;
      if (y < 0 || y > frame.max_y) continue;
      uint8_t* row = v.Row(static_cast<int>(y));
      const uint8_t bits = glyph[r];
      for (int c = 0; c < cw; ++c) {
        const bool on = c < 8 ? (bits & (0x80 >> c)) : (extend && (bits & 1));
        const int64_t x = cx + c;
        if (on && x >= 0 && x <= frame.max_x) row[x] = colour;
      }
    }
  }
  v.Touch();
}

}  // namespace talpa

#pragma once
// Helpers shared by the kit's operation files: the mode table, the
// framebuffer view and the clip arithmetic. Not part of the kit's interface.

#include <algorithm>
#include <array>
#include <cstdint>

#include "gfx/gfx.h"
#include "platform/platform.h"

namespace talpa::gfx_detail {

struct ModeInfo {
  int mode = 0;
  bool graphics = false;
  int width_px = 0;  // characters in the text modes
  int height_px = 0;
  int colours = 0;  // 0 in the text modes
  int pages = 0;
  PixelAspect aspect;
  int glyph_rows = 16;  // ROM font cell height used for text in this mode
  int glyph_width = 8;  // 9 in the Hercules mode
};

// The entry for a kit mode number, or nullptr when the kit has no such mode.
const ModeInfo* FindMode(int mode);

// Bits an image-block pixel takes: 1, 2, 4 or 8.
int BitsPerPixel(const Gfx& g);

inline VideoMemory& Video(Gfx& g) {
  return g.platform->video;
}
inline const VideoMemory& Video(const Gfx& g) {
  return g.platform->video;
}

// True when the framebuffer holds a graphics frame of the kit's size.
inline bool HasFrame(const Gfx& g) {
  const VideoMemory& v = Video(g);
  return v.graphics && v.width_px > 0 && v.height_px > 0 &&
         v.pixels.size() == static_cast<std::size_t>(v.width_px) * v.height_px;
}

inline uint8_t ColourMask(const Gfx& g) {
  return g.colours >= 256 ? 0xFF : static_cast<uint8_t>(std::max(g.colours, 2) - 1);
}
inline uint8_t DrawColour(const Gfx& g) {
  return static_cast<uint8_t>(g.color) & ColourMask(g);
}

// An inclusive rectangle; empty when min > max.
struct Rect {
  int min_x = 0, max_x = -1, min_y = 0, max_y = -1;
  bool Empty() const { return min_x > max_x || min_y > max_y; }
  bool Contains(int x, int y) const { return x >= min_x && x <= max_x && y >= min_y && y <= max_y; }
};

inline Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.min_x, b.min_x), std::min(a.max_x, b.max_x), std::max(a.min_y, b.min_y),
          std::min(a.max_y, b.max_y)};
}

// The whole framebuffer (empty in the text modes).
inline Rect FrameRect(const Gfx& g) {
  if (!HasFrame(g)) return {};
  const VideoMemory& v = Video(g);
  return {0, v.width_px - 1, 0, v.height_px - 1};
}

// The clip region cut to the framebuffer: where clipped drawing may write.
inline Rect ClipRect(const Gfx& g) {
  return Intersect(FrameRect(g), {g.clip.min_x, g.clip.max_x, g.clip.min_y, g.clip.max_y});
}

// The words record: a text drawn in `box` (cut to the screen), and a drawing
// over `area` (already cut to where it wrote).
void NoteText(Gfx& g, std::string_view text, const Rect& box, int height);
inline void NoteCover(Gfx& g, const Rect& area) {
  g.words.Cover({area.min_x, area.max_x, area.min_y, area.max_y});
}

// Fills `r` cut to `area` with `colour`.
void FillIn(Gfx& g, const Rect& area, Rect r, uint8_t colour);

// Palettes.
std::array<uint8_t, 17> DefaultEgaRegisters();         // power-on, overscan 0
std::array<std::array<uint8_t, 3>, 256> DefaultDac();  // the standard VGA DAC
Rgb8 EgaRegisterRgb(uint8_t value);                    // rgbRGB, 6 bits
Rgb8 DacRgb(const std::array<uint8_t, 3>& entry);      // 0..63 each
Rgb8 IrgbRgb(int colour);                              // the 16 CGA/text colours
// Recomputes the presentation palette from the kit's palette state.
void PresentPalette(Gfx& g);

}  // namespace talpa::gfx_detail

/*
 * Builds the window's picture from video memory on each call. RenderFrame sizes the output, then
 * either draws the text screen glyph by glyph or turns palette indices into colours. The mouse
 * cursor depends on that choice: in text it inverts the colours of one cell, while over graphics
 * it is an arrow blended into the finished pixels. ShowsGraphics makes the choice for both the
 * size and the drawing, so the two agree.
 */
#include "platform/frame/window_frame.h"

#include <array>

#include "platform/output/text_colors.h"
#include "platform/text/rom_font.h"

namespace talpa {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// The driver's standard arrow: the screen is ANDed with the first mask, then
// XORed with the second.
constexpr std::array<uint16_t, 16> kArrowScreenMask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F};
// Screen bit 0 with cursor bit 0 gives black, 0 with 1 white, and 1 with 0 leaves the picture. In
// the second row 0x1FFF clears the three leftmost pixels and 0x4000 lights the middle one: black,
// white, black.
constexpr std::array<uint16_t, 16> kArrowCursorMask = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

struct CellColours {
  uint32_t fg = 0;
  uint32_t bg = 0;
  bool underline = false;
};

uint32_t Rgb(const Rgb8& c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// In colour the low four bits choose the foreground and bits 4 to 6 the background: 0x1E takes
// entries 14 and 1.
CellColours ColoursOf(uint8_t attr, bool mono) {
  // Bit 7 blinks the character; the steady picture shows it on.
  if (!mono)
    return {Rgb(kCgaTextColors[attr & 0x0F]), Rgb(kCgaTextColors[(attr >> 4) & 0x07]), false};
  // The monochrome adapter knows normal, bright, underlined and inverse.
  const uint32_t normal = 0xAAAAAA, bright = 0xFFFFFF;
  // Must come before the next test: the low three bits of 0x70 are 0 too, and inverse text would
  // turn out blank. The mask 0x77 ignores the blink and bright bits.
  if ((attr & 0x77) == 0x70) return {0x000000, (attr & 0x08) ? bright : normal, false};
  if ((attr & 0x07) == 0) return {0x000000, 0x000000, false};
  return {(attr & 0x08) ? bright : normal, 0x000000, (attr & 0x07) == 0x01};
}

void DrawText(const TextScreen& text, const DriverCursor& cursor, uint32_t* out) {
  int cursor_cell = -1;
  if (cursor.visible) {
    // Scales from the mouse grid to cells: on a screen of 80 by 25, the position (100, 50) falls
    // in column 12, row 6.
    const int col = cursor.x * TextScreen::kCols / kTextMouseGrid.w;
    const int row = cursor.y * TextScreen::kRows / kTextMouseGrid.h;
    if (col >= 0 && col < TextScreen::kCols && row >= 0 && row < TextScreen::kRows)
      cursor_cell = row * TextScreen::kCols + col;
  }
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kCols; ++col) {
      const int index = row * TextScreen::kCols + col;
      const TextCell& cell = text.cells[static_cast<std::size_t>(index)];
      // The driver's text cursor inverts the cell's colours.
      const uint8_t attr =
          index == cursor_cell ? static_cast<uint8_t>(cell.attr ^ 0x77) : cell.attr;
      const CellColours c = ColoursOf(attr, text.mono);
      const uint8_t* glyph = RomGlyph(16, cell.ch);
      for (int gy = 0; gy < 16; ++gy) {
        uint8_t bits = glyph[gy];
        if (c.underline && gy == 15) bits = 0xFF;
        uint32_t* p = out + static_cast<std::size_t>(row * 16 + gy) * kTextFrame.w + col * 8;
        // Bit 7 of a glyph row is its leftmost pixel.
        for (int gx = 0; gx < 8; ++gx) p[gx] = kOpaque | ((bits & (0x80 >> gx)) ? c.fg : c.bg);
      }
    }
  }
}

// The cursor position is the arrow's top left corner; parts beyond the frame are skipped pixel by
// pixel, so it may hang over any edge.
void DrawArrow(const DriverCursor& cursor, Size frame, uint32_t* out) {
  for (int dy = 0; dy < 16; ++dy) {
    const int y = cursor.y + dy;
    if (y < 0 || y >= frame.h) continue;
    for (int dx = 0; dx < 16; ++dx) {
      const int x = cursor.x + dx;
      if (x < 0 || x >= frame.w) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> dx);
      uint32_t& p = out[static_cast<std::size_t>(y) * frame.w + x];
      uint32_t rgb = p & 0xFFFFFFu;
      if (!(kArrowScreenMask[static_cast<std::size_t>(dy)] & bit)) rgb = 0;
      if (kArrowCursorMask[static_cast<std::size_t>(dy)] & bit) rgb ^= 0xFFFFFFu;
      p = kOpaque | rgb;
    }
  }
}

}  // namespace

bool ShowsGraphics(const VideoMemory& video) {
  // The pixel count matters to RenderFrame, which reads one index for each output pixel without
  // checking again.
  return video.graphics && video.width_px > 0 && video.height_px > 0 &&
         video.pixels.size() >=
             static_cast<std::size_t>(video.width_px) * static_cast<std::size_t>(video.height_px);
}

Size ShownFrameSize(const VideoMemory& video) {
  return ShowsGraphics(video) ? Size{video.width_px, video.height_px} : kTextFrame;
}

Size RenderFrame(const VideoMemory& video, const DriverCursor& cursor, std::vector<uint32_t>& out) {
  const Size size = ShownFrameSize(video);
  out.resize(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
  if (!ShowsGraphics(video)) {
    DrawText(video.text, cursor, out.data());
    return size;
  }
  // The palette is packed once per frame, so each pixel costs just a lookup.
  std::array<uint32_t, 256> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) {
    const Rgb8 c = video.palette[i];
    lut[i] = kOpaque | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = lut[video.pixels[i]];
  // Comes last, because the arrow's masks work on the colours already beneath it.
  if (cursor.visible) DrawArrow(cursor, size, out.data());
  return size;
}

}  // namespace talpa

// The frame as a snapshot holds it: kit pixels and the palette in force, or
// the text screen drawn with the ROM font; and presenting a changed frame.
#include "platform/output/snapshot_image.h"

#include "platform/backend.h"
#include "platform/output/text_colors.h"
#include "platform/platform.h"
#include "platform/text/rom_font.h"

namespace talpa {
namespace {

SnapshotImage RenderText(const TextScreen& text) {
  constexpr int kCellW = 8, kCellH = 16;
  SnapshotImage img;
  img.width = TextScreen::kCols * kCellW;
  img.height = TextScreen::kRows * kCellH;
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
  const auto& colours = text.mono ? kMonoTextColors : kCgaTextColors;
  img.palette.assign(colours.begin(), colours.end());
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kCols; ++col) {
      const TextCell cell = text.cells[static_cast<std::size_t>(row) * TextScreen::kCols + col];
      const uint8_t fg = cell.attr & 0x0F;
      const uint8_t bg = (cell.attr >> 4) & 0x07;  // bit 7 blinks; a still image shows it off
      const uint8_t* glyph = RomGlyph(kCellH, cell.ch);
      for (int y = 0; y < kCellH; ++y) {
        uint8_t* out = img.pixels.data() + static_cast<std::size_t>(row * kCellH + y) * img.width +
                       col * kCellW;
        for (int x = 0; x < kCellW; ++x) out[x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  return img;
}

}  // namespace

std::optional<SnapshotImage> CaptureSnapshot(const VideoMemory& video) {
  if (!video.graphics) return RenderText(video.text);
  if (video.width_px <= 0 || video.height_px <= 0 ||
      video.pixels.size() != static_cast<std::size_t>(video.width_px) * video.height_px) {
    return std::nullopt;
  }
  SnapshotImage img;
  img.width = video.width_px;
  img.height = video.height_px;
  img.pixels = video.pixels;
  img.palette.assign(video.palette.begin(), video.palette.end());
  return img;
}

void PresentIfChanged(Platform& p) {
  if (p.video.generation == p.last_present_generation) return;
  p.last_present_generation = p.video.generation;
  p.backend->Present(p.video);
}

}  // namespace talpa

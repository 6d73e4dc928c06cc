/*
 * Prepares a note's text, works out how large it may be, draws it and places it over the picture.
 * LayOutNote supplies the character limit for RenderNote and the scale for PlaceNote; RenderNote
 * itself always draws at one step, so enlarging is left to whoever shows the result.
 */
#include "platform/frame/window_note.h"

#include <algorithm>

#include "platform/text/rom_font.h"

namespace talpa {
namespace {

constexpr uint32_t kInk = 0xFFFFFFFFu;
// Dark enough to read white on any picture, light enough to see it still.
constexpr uint32_t kPlate = 0xC0000000u;
constexpr char kFullBlock = '\xDB';
constexpr char kLightShade = '\xB0';

}  // namespace

std::string NoteText(std::string_view utf8) {
  std::string text;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      // Continuation bytes (0x80 to 0xBF) match neither branch and vanish, so the two bytes C3 A9
      // yield a single '?'.
      text += c;
    } else if (b < 0x80 || b >= 0xC0) {
      text += '?';  // a control character, or the first byte of a sequence
    }
  }
  return text;
}

std::string VolumeNoteText(int volume, bool muted) {
  if (muted) return "Muted";
  // Limits the number to three digits and lit to 0..10; beyond that the padding or bar lengths
  // below could go negative.
  volume = std::clamp(volume, 0, 100);
  const std::string number = std::to_string(volume);
  // Right-aligned, so that the bar stays put while the level changes.
  std::string text = "Volume " + std::string(3 - number.size(), ' ') + number + "% ";
  // Rounds to the nearest ten: 74 lights 7 cells, 75 lights 8.
  const int lit = (volume + 5) / 10;
  text.append(static_cast<std::size_t>(lit), kFullBlock);
  text.append(static_cast<std::size_t>(10 - lit), kLightShade);
  return text;
}

NoteLayout LayOutNote(const Viewport& view) {
  NoteLayout layout;
  layout.scale = std::clamp(view.h / 480, 1, 8);
  // Measured in unscaled font pixels. A view of 1440x1080 has scale 2, so 720 - 28 = 692 pixels
  // remain, room for 86 characters.
  const int across = view.w / layout.scale - 2 * (kNoteMargin + kNotePadX);
  layout.max_chars = std::max(across / kNoteCell.w, 0);
  return layout;
}

Size RenderNote(std::string_view text, int max_chars, std::vector<uint32_t>& out) {
  out.clear();
  if (text.empty() || max_chars <= 0) return {};
  std::string shown(text);
  if (static_cast<int>(shown.size()) > max_chars) {
    // The dots count towards the limit: with 10 allowed, 7 characters and "..." remain; with 2,
    // only "..".
    shown.resize(static_cast<std::size_t>(std::max(max_chars - 3, 0)));
    shown.append(static_cast<std::size_t>(std::min(max_chars, 3)), '.');
  }
  const Size size{static_cast<int>(shown.size()) * kNoteCell.w + 2 * kNotePadX,
                  kNoteCell.h + 2 * kNotePadY};
  // The plate fills everything first, so the loop below sets only the lit pixels.
  out.assign(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h), kPlate);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const uint8_t* glyph = RomGlyph(kNoteCell.h, static_cast<uint8_t>(shown[i]));
    const int left = kNotePadX + static_cast<int>(i) * kNoteCell.w;
    for (int gy = 0; gy < kNoteCell.h; ++gy) {
      uint32_t* row = out.data() + static_cast<std::size_t>(kNotePadY + gy) * size.w + left;
      for (int gx = 0; gx < kNoteCell.w; ++gx)
        if (glyph[gy] & (0x80 >> gx)) row[gx] = kInk;
    }
  }
  return size;
}

Viewport PlaceNote(const Viewport& view, Size note, int scale) {
  scale = std::max(scale, 1);
  // The margin grows with the note: at scale 2 it is 16 pixels.
  return {view.x + kNoteMargin * scale, view.y + kNoteMargin * scale, note.w * scale,
          note.h * scale};
}

}  // namespace talpa

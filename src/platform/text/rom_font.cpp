/*
 * Picks a font table by cell height and returns a pointer into it, not a copy.
 */
#include "platform/text/rom_font.h"

#include <cstddef>

namespace talpa {

// Generated at build time (rom_font_data.cpp).
extern const uint8_t kRomFont8x8[256 * 8];
extern const uint8_t kRomFont8x14[256 * 14];
extern const uint8_t kRomFont8x16[256 * 16];

const uint8_t* RomGlyph(int cell_height, uint8_t ch) {
  const std::size_t index = ch;
  if (cell_height <= 11) return kRomFont8x8 + index * 8;
  // Heights 12 to 15 land here; character 65 starts at byte 910.
  if (cell_height <= 15) return kRomFont8x14 + index * 14;
  return kRomFont8x16 + index * 16;
}

}  // namespace talpa

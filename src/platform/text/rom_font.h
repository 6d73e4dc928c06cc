#pragma once
// The adapter's character ROM: the CP437 set in cells 8 wide and 8, 14 or 16
// rows high (converted at build time from console-data's fonts).

#include <cstdint>

namespace talpa {

// `cell_height` is 8, 14 or 16 (any other value picks the nearest of them).
// Returns `cell_height` bytes, one a row, most significant bit leftmost.
const uint8_t* RomGlyph(int cell_height, uint8_t ch);

}  // namespace talpa

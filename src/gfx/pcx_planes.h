#pragma once
// Turning one decoded PCX scan line (all its planes) into colour numbers.

#include <cstddef>
#include <cstdint>

#include "gfx/pcx_decode.h"

namespace talpa::pcx {

// Pixels `out` must have room for: the width rounded up to whole bytes.
inline std::size_t UnpackRoom(const PcxHeader& h) {
  return static_cast<std::size_t>(h.width + 7) & ~std::size_t{7};
}

// Colour number of pixel x = the planes' fields of x side by side, plane 0
// lowest: one general rule for packed (one plane of 2, 4 or 8 bits) and
// planar (several planes of 1, 2 or 4 bits) files.
void UnpackLine(const PcxHeader& h, const uint8_t* line, uint8_t* out);

}  // namespace talpa::pcx

#pragma once
// What the picture decoders share: placing decoded rows on the screen and
// loading a picture's palette in the form the current mode takes.

#include <cstdint>
#include <span>

#include "gfx/gfx.h"

namespace talpa::picture {

inline constexpr int kMaxSide = 4096;  // larger pictures are refused

// A picture's colours as 8-bit components.
struct PictureRgb {
  uint8_t r = 0, g = 0, b = 0;
};

// Loads the colours into the mode's palette: nearest EGA register values in
// the 16-colour EGA modes, DAC entries in the VGA and 256-colour modes; the
// CGA and Hercules modes keep theirs.
void LoadPalette(Gfx& g, std::span<const PictureRgb> colours);

// The EGA register value (rgbRGB) nearest to a colour.
uint8_t NearestEgaRegister(PictureRgb c);

// Writes one row of colour numbers with its first pixel at (x, y), clipped to
// the framebuffer and reduced to the mode's colours.
void PutRow(Gfx& g, int x, int y, std::span<const uint8_t> pixels);

}  // namespace talpa::picture

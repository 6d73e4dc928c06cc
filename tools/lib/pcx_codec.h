#pragma once
// PCX writing for the picture tool: 2, 4, 16 and 256 colours.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/indexed_image.h"

namespace talpa::tools {

// Bits a pixel in one plane, and planes: 1, 2, 4 or 8 bits in 1 to 4 planes,
// at most 8 bits a pixel in all.
struct PcxLayout {
  int bits = 8;
  int planes = 1;
  int Colours() const { return 1 << (bits * planes); }
};
// The layout to-pcx writes for 2, 4, 16 and 256 colours: 1x1, 2x1, 1x4, 8x1.
PcxLayout LayoutFor(int colours);
// "BxP" (as "1x4"): a layout the player reads, or nothing.
std::optional<PcxLayout> ParseLayout(const std::string& text);

// Encodes `image` (indices below `colours`) as a version 5 PCX file with its
// palette: 2 colours as 1 bit, 4 as 2 bits (one plane), 16 as four 1-bit
// planes, 256 as 8 bits with the palette after the raster.
std::vector<uint8_t> EncodePcx(const IndexedImage& image, int colours);
// Any layout: the colours in the header up to 16 colours, after the raster
// (256 entries) beyond.
std::vector<uint8_t> EncodePcx(const IndexedImage& image, const PcxLayout& layout);

// Decodes a PCX file as the player reads it, into indices and its palette.
bool DecodePcx(const std::vector<uint8_t>& bytes, IndexedImage& out, std::string& error);

}  // namespace talpa::tools

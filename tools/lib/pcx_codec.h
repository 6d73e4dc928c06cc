#pragma once
// PCX writing for the picture tool: 2, 4, 16 and 256 colours.

#include <cstdint>
#include <string>
#include <vector>

#include "lib/indexed_image.h"

namespace talpa::tools {

// Encodes `image` (indices below `colours`) as a version 5 PCX file with its
// palette: 2 colours as 1 bit, 4 as 2 bits (one plane), 16 as four 1-bit
// planes, 256 as 8 bits with the palette after the raster.
std::vector<uint8_t> EncodePcx(const IndexedImage& image, int colours);

// Decodes a PCX file as the player reads it, into indices and its palette.
bool DecodePcx(const std::vector<uint8_t>& bytes, IndexedImage& out, std::string& error);

}  // namespace talpa::tools

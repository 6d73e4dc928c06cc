#pragma once
// Decoding PCX files, apart from showing them: the header, the palette the
// file carries and the raster row by row. Used by the kit's display and by
// the picture tool.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/picture_output.h"

namespace talpa::pcx {

struct PcxHeader {
  int version = 0;
  int bits = 0;
  int planes = 0;
  int x0 = 0, y0 = 0;
  int width = 0, height = 0;
  int line_bytes = 0;  // bytes a plane a row
};

// The header of a kind the kit shows: manufacturer 10, RLE, (bits, planes) of
// (1,1), (2,1), (1,4) or (8,1), at most 4096 pixels each way; else nothing.
std::optional<PcxHeader> ParseHeader(const std::string& file);

// The colours the file carries, or none (version 3; an 8-bit file without
// its 0x0C marker). `vga_palette` tells whether the 769 bytes at the end are one.
std::vector<picture::PictureRgb> FilePalette(const std::string& file, const PcxHeader& h,
                                             bool& vga_palette);

// Hands each decoded row (colour numbers, `width` of them) to `row`, top row
// first; a truncated raster ends early with the rows decoded so far.
using RowSink = std::function<void(int y, std::span<const uint8_t> pixels)>;
void DecodeRows(const std::string& file, const PcxHeader& h, bool vga_palette, const RowSink& row);

}  // namespace talpa::pcx

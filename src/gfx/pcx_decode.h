#pragma once
// Decoding PCX files from memory, apart from showing them: the header, the
// colours the file carries and the raster row by row. Used by the kit's
// display, --check, the picture tool and the fuzzers.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/result.h"
#include "gfx/picture_verdict.h"

namespace talpa::pcx {

struct PcxHeader {
  int version = 0;
  int bits = 0;    // per pixel in one plane: 1, 2, 4 or 8
  int planes = 0;  // 1 to 4, with bits x planes at most 8
  int x0 = 0, y0 = 0;
  int width = 0, height = 0;
  int line_bytes = 0;  // bytes a plane a row

  int ColourBits() const { return bits * planes; }
  int Colours() const { return 1 << ColourBits(); }
};

// Every layout of 1, 2, 4 or 8 bits in 1 to 4 planes with at most 8 bits a
// pixel, run-length encoded, at most 4096 pixels each way; the header of a
// picture that can be shown, or the verdict refusing it.
Result<PcxHeader, picture::Verdict> ParseHeader(std::span<const uint8_t> file);

struct FileColours {
  picture::PaletteKind kind = picture::PaletteKind::kNone;
  std::vector<picture::PictureRgb> colours;  // empty for kNone: keep the current palette
  std::size_t raster_end = 0;                // where the raster stops (before a 256-colour tail)
};

// Up to 16 colours: the header's (two equal monochrome entries mean black and
// white; version 3, or a header all black, the standard EGA colours). More:
// the 256 colours after the raster when the 0x0C marker stands before them,
// else none.
FileColours ReadColours(std::span<const uint8_t> file, const PcxHeader& h);

// Hands each decoded row (colour numbers, `width` of them) to `row`, top row
// first. Runs may cross the end of a row. A raster that ends early hands the
// rows decoded so far and says so (kPartial).
using RowSink = std::function<void(int y, std::span<const uint8_t> pixels)>;
picture::Verdict DecodeRows(std::span<const uint8_t> file, const PcxHeader& h,
                            std::size_t raster_end, const RowSink& row);

// Header, colours and a full decode, as the picture tool's `info` shows them.
picture::PictureInfo Describe(std::span<const uint8_t> file);

}  // namespace talpa::pcx

#pragma once
// From true colour to colour numbers, for the picture tool: exact numbering,
// mapping to a fixed palette (the 16 EGA colours) with optional error
// diffusion, and real quantization to a palette of its own (libimagequant).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lib/indexed_image.h"

namespace talpa::tools {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
};

// Any PNG as 8-bit RGB (1 to 4096 pixels each way).
bool ReadPngRgb(const std::string& path, RgbImage& out, std::string& error);
RgbImage ColoursOf(const IndexedImage& image);

// The 16 standard EGA colours in their standard numbers.
std::vector<Rgb8> EgaPalette();

// Numbers the colours in the order they are first met; false when the
// picture has more than `max_colours`.
bool NumberExactly(const RgbImage& image, int max_colours, IndexedImage& out);

// The first `max_colours` colours met, every later one mapped to the nearest
// of them: what numbering in order of appearance gives a photo.
IndexedImage FirstComeNearest(const RgbImage& image, int max_colours);

// Each pixel to the nearest colour of `palette`; a pixel of exactly one of
// those colours keeps it. With `dither`, the error of the others is spread
// to their neighbours (Floyd-Steinberg); exact pixels neither take nor pass on
// error, so flat areas and lettering stay clean.
IndexedImage MapToPalette(const RgbImage& image, std::span<const Rgb8> palette, bool dither);

// A palette of at most `max_colours` (2 to 256) chosen for the picture, and
// the picture in it, dithered or not.
bool Quantize(const RgbImage& image, int max_colours, bool dither, IndexedImage& out,
              std::string& error);

// Mean distance in RGB space (0 to 441.7) between the source and the result.
double MeanColourError(const RgbImage& source, const IndexedImage& result);

}  // namespace talpa::tools

#pragma once
// A picture as the tools handle it: one palette index a pixel.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_memory.h"

namespace talpa::tools {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height indices
  std::vector<Rgb8> palette;    // at most 256 entries
};

// Reads a PNG of any kind; fails when it has more than `max_colours` colours.
bool ReadPngIndexed(const std::string& path, int max_colours, IndexedImage& out,
                    std::string& error);
// A palette PNG (8 bits or fewer) with its own colour numbers, so that a
// snapshot keeps the screen's colours; false when it is no palette PNG.
bool ReadPalettePng(const std::string& path, IndexedImage& out);
bool WritePngIndexed(const IndexedImage& image, const std::string& path);

}  // namespace talpa::tools

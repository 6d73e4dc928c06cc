#pragma once
// Reading snapshots back in tests: the raw palette indices and the colours.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_memory.h"

namespace talpa::test {

struct PngImage {
  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
  int bit_depth = 0;
  int color_type = 0;
  std::vector<Rgb8> palette;    // PLTE, when there is one
  std::vector<uint8_t> pixels;  // the indices of an 8-bit indexed PNG, row by row
  std::vector<uint8_t> rgb;     // every PNG as RGB, 3 bytes a pixel

  uint8_t Index(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::array<uint8_t, 3> Rgb(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// Reads a PNG file; `ok` is false when it cannot be read.
PngImage ReadPng(const std::string& path);
// The colour numbers of an 8-bit indexed PNG, row by row; empty when unreadable.
std::vector<std::vector<uint8_t>> ReadIndexedRows(const std::string& path);

}  // namespace talpa::test

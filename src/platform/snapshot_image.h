#pragma once
// What a snapshot holds, before any file format: one palette index a pixel and
// the palette (256 entries in graphics, the 16 text colours in text modes).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace talpa {

struct SnapshotImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<Rgb8> palette;
};

// Nothing when the graphics frame is inconsistent (no pixels for its size).
std::optional<SnapshotImage> ComposeSnapshot(const VideoMemory& video);

}  // namespace talpa

#pragma once
// A frame taken for a snapshot, and its writing as an 8-bit indexed PNG, apart,
// so that the writing can happen on another thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video_memory.h"

namespace talpa {

struct SnapshotImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<Rgb8> palette;
};

// Nothing when the frame is not a whole picture.
std::optional<SnapshotImage> CaptureSnapshot(const VideoMemory& video);
// With `phys`, a pHYs chunk records that pixel aspect (width / height).
bool WriteSnapshotImage(const SnapshotImage& img, const std::string& path, PixelAspect phys = {});

}  // namespace talpa

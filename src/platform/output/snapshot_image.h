#pragma once
// A frame taken for a snapshot, and its writing as an 8-bit indexed PNG, apart,
// so that the writing can happen on another thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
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

// Writes pictures as WriteSnapshotImage does, one after another, keeping the
// compressor and its buffers from one to the next: made anew for each, they
// cost a third as much again as compressing a flat frame. One per thread.
class SnapshotEncoder {
 public:
  SnapshotEncoder();
  SnapshotEncoder(const SnapshotEncoder&) = delete;
  SnapshotEncoder& operator=(const SnapshotEncoder&) = delete;
  ~SnapshotEncoder();
  bool Write(const SnapshotImage& img, const std::string& path, PixelAspect phys = {},
             Durability durability = Durability::kSynced);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace talpa

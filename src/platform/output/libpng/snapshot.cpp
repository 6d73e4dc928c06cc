// Snapshots: the frame as an 8-bit indexed PNG.

#include <string>

#include "platform/output/snapshot_image.h"
#include "platform/platform.h"

namespace talpa {

bool WriteSnapshotImage(const SnapshotImage& img, const std::string& path, PixelAspect phys) {
  // The encoder lives for this one call, so its buffers are not reused; SnapshotWriters keeps its
  // encoders instead.
  return SnapshotEncoder().Write(img, path, phys);
}

bool WriteSnapshot(const VideoMemory& video, const std::string& path) {
  const auto img = CaptureSnapshot(video);
  return img && WriteSnapshotImage(*img, path);
}

// Failure is left in `p` instead of being returned, so the caller carries on.
void WriteRequestedSnapshot(Platform& p, const VideoMemory& video, const std::string& path) {
  if (WriteSnapshot(video, path)) return;
  PrintWarning("cannot write the snapshot " + path);
  p.snapshot_failed = true;
}

}  // namespace talpa

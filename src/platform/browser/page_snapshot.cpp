// A page writes no picture files: its frames are taken through the page's
// frame() hook, and a screenshot is the canvas's download. So <snap> in
// ?keys= is a delivered slot and nothing else.
#include "platform/output/screenshot.h"
#include "platform/output/snapshot_image.h"
#include "platform/platform.h"

namespace talpa {

bool WriteSnapshotImage(const SnapshotImage&, const std::string&, PixelAspect) {
  return false;
}
struct SnapshotEncoder::State {};
SnapshotEncoder::SnapshotEncoder() = default;
SnapshotEncoder::~SnapshotEncoder() = default;
bool SnapshotEncoder::Write(const SnapshotImage&, const std::string&, PixelAspect, Durability) {
  return false;
}
bool WriteSnapshot(const VideoMemory&, const std::string&) {
  return false;
}
bool WriteScreenshot(const VideoMemory&, const std::string&, const ScreenshotShape&) {
  return false;
}
void WriteRequestedSnapshot(Platform&, const VideoMemory&, const std::string&) {}

}  // namespace talpa

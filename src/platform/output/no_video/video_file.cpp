// The builds without FFmpeg's libraries (Windows, the page) make no videos:
// --export-video is refused in one line before anything runs.
#include "platform/output/video_file.h"

namespace talpa {
namespace {

Error NoEncoder() {
  return Fail("this build has no video encoder (the Linux build makes videos with FFmpeg)");
}

}  // namespace

Status VideoFile::CanEncode(VideoContainer) {
  return NoEncoder();
}

Result<std::unique_ptr<VideoFile>> VideoFile::Create(const std::string&, const VideoSettings&) {
  return NoEncoder();
}

}  // namespace talpa

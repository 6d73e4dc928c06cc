#pragma once
// A run as a video file (--export-video): pictures, each shown from its tick
// on a 1/60 s time base for as many ticks as it stood, and the mixed sound.
// The native Linux build encodes with FFmpeg's libraries (output/libav/);
// the Windows and web builds have none and refuse in one line
// (output/no_video/).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace talpa {

enum class VideoContainer { kMp4, kWebm, kMkv };

// The container a file name asks for by its extension (.mp4, .webm or .mkv,
// in any case), or one line naming those there are.
Result<VideoContainer> VideoContainerOf(std::string_view path);
// What each holds, as the messages and the manual say it: ".mp4 (H.264, AAC)".
std::string VideoFormatsText();

inline constexpr int kVideoTicksPerSecond = 60;

struct VideoSettings {
  VideoContainer container = VideoContainer::kMp4;
  int width = 1440;  // the picture in pixels, both even
  int height = 1080;
  int audio_rate_hz = 48000;  // mono
};

class VideoFile {
 public:
  virtual ~VideoFile() = default;

  // Whether this build can encode `container`; else one line naming what it can.
  static Status CanEncode(VideoContainer container);
  // Makes the file, under a fresh name beside `path` until Finish gives it
  // its own; or one line saying why it cannot be made.
  static Result<std::unique_ptr<VideoFile>> Create(const std::string& path,
                                                   const VideoSettings& settings);

  // One picture, width x height pixels 0x__RRGGBB, shown from tick `at` for
  // `ticks` ticks (at least 1); ticks only grow from one picture to the next.
  virtual Status AddPicture(const uint32_t* pixels, int64_t at, int64_t ticks) = 0;
  // Mono samples (-1..1) following those added before.
  virtual Status AddSound(const float* samples, std::size_t count) = 0;
  // Completes the file and gives it its name. After a failure nothing is left.
  virtual Status Finish() = 0;
  // Removes what was written (a failure elsewhere, a stop).
  virtual void Abandon() = 0;
};

}  // namespace talpa

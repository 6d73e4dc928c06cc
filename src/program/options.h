#pragma once
// Our own command-line options (the system's parameters are separate): what
// the platform is told, and what the program and the floors above it use.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform_config.h"
#include "platform/presentation/archive_limits.h"

namespace talpa {

struct Options : PlatformConfig {
  bool external_sound = false;  // --external-sound: v and i start the old programs
  std::string export_dir;       // --export DIR
  std::string transcript_path;  // --transcript FILE
  bool check = false;           // --check
  uint64_t extract_cap_bytes = kDefaultExtractCapBytes;  // --extract-cap
  std::string start;                // --start: a screen number or a list entry's name
  std::vector<std::string> params;  // FIRST [SECOND ...], the system's own parameters
  std::string first_as_typed;       // FIRST before it was found inside its folder or archive
  // Where the user started: screenshots go there, not into the presentation.
  std::string start_dir;
  // --export-video FILE; the video's height (--video-height) and the look a
  // walk without scripted input has at each wait for input (--video-dwell).
  std::string export_video;
  int video_height = 1080;
  uint32_t video_dwell_ms = 3000;
};

}  // namespace talpa

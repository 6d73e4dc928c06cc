// The containers of --export-video by their file names, in every build (the
// encoding itself is output/libav/).
#include <array>
#include <cctype>

#include "platform/output/video_file.h"

namespace talpa {
namespace {

struct Format {
  std::string_view extension;
  VideoContainer container;
  std::string_view holds;
};

// Searched from the top by VideoContainerOf and listed in this order by VideoFormatsText; a new
// container needs its row here to be accepted and named.
constexpr std::array<Format, 3> kFormats = {{
    {".mp4", VideoContainer::kMp4, "H.264 and AAC"},
    {".webm", VideoContainer::kWebm, "VP9 and Opus"},
    {".mkv", VideoContainer::kMkv, "lossless FFV1 and FLAC"},
}};

// Folds the case of `name` alone, so `end` has to be in lower case already, as the table's
// extensions are.
bool EndsWithFolded(std::string_view name, std::string_view end) {
  if (name.size() < end.size()) return false;
  const std::string_view tail = name.substr(name.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != end[i]) return false;
  }
  return true;
}

}  // namespace

std::string VideoFormatsText() {
  std::string text;
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    // Nothing before the first, " or " before the last, a comma between: ".mp4 (...), .webm (...)
    // or .mkv (...)".
    text += i == 0 ? "" : i + 1 == kFormats.size() ? " or " : ", ";
    text += std::string(kFormats[i].extension) + " (" + std::string(kFormats[i].holds) + ")";
  }
  return text;
}

Result<VideoContainer> VideoContainerOf(std::string_view path) {
  // The name itself, not a folder's dot before it.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const Format& f : kFormats) {
    // The name must be longer than the extension, so a bare ".mp4" does not count as an MP4 file.
    if (name.size() > f.extension.size() && EndsWithFolded(name, f.extension)) return f.container;
  }
  // "run" is told it has no extension; "run.avi" is told '.avi' is unknown.
  const std::size_t dot = name.rfind('.');
  const std::string what = dot == std::string_view::npos
                               ? "'" + std::string(name) + "' has no extension"
                               : "unknown container '" + std::string(name.substr(dot)) + "'";
  return Fail(what + ": a video is " + VideoFormatsText());
}

}  // namespace talpa

#pragma once
// The presentations a user has played, for the chooser: one absolute path a
// line, the latest first, in the state folder (platform/presentation/state_folder.h).

#include <cstddef>
#include <string>
#include <vector>

namespace talpa {

inline constexpr std::size_t kRecentKept = 20;

// $XDG_STATE_HOME/talpa/recent (~/.local/state/talpa/recent); "" without a home.
std::string RecentListPath();
// The paths in `file`, the latest first: absolute ones only, each once, at
// most kRecentKept; none when there is no such file.
std::vector<std::string> ReadRecent(const std::string& file);
// Puts `path` (absolute, one line) first in `file`, keeping the latest
// kRecentKept; the file is replaced whole. False when it cannot be written
// or the path cannot be kept.
bool AddRecent(const std::string& file, const std::string& path);
// Whether a path from the list still leads somewhere: the file or folder, or
// for a path into an archive, the archive.
bool StillThere(const std::string& path);

}  // namespace talpa

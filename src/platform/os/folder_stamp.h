#pragma once
// What tells that a folder's entries may have changed since it was listed:
// adding, removing or renaming an entry sets its modification time, and on
// POSIX its change time too. Written in posix/files.cpp and windows/files.cpp
// beside ListDirectory.

#include <cstdint>
#include <optional>
#include <string>

namespace talpa::os {

struct FolderStamp {
  int64_t modified_ns = 0;  // since 1970
  int64_t changed_ns = 0;   // since 1970; the modification time where the system keeps none
  uint64_t identity = 0;    // the folder itself (0 where the system tells none this cheaply)
  bool operator==(const FolderStamp&) const = default;
};

// The stamp of `dir` ("" is the current directory); nothing when it cannot be told.
std::optional<FolderStamp> StampOfFolder(const std::string& dir);

}  // namespace talpa::os

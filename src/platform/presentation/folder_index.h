#pragma once
// The host folders a presentation's names are matched in, each listed once
// while it stays as it was: a name that is not there as written costs a
// look-up in a listing, not another listing of a folder that may hold
// 200,000 files.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/os/folder_stamp.h"

namespace talpa {

class FolderIndex {
 public:
  // What FindInDirectory answers (the entry of `dir` whose name equals
  // `name` ignoring case, the first in byte order when several do), from a
  // listing of the folder kept while its stamp stays as it was.
  std::optional<std::string> Find(const std::string& dir, std::string_view name);
  // Forgets every listing, after the run's own writes: where a file system
  // stamps more coarsely than its times look, its stamp may not show them.
  void Refresh();

 private:
  struct Folder {
    // Each entry's name with case folded, to the entry FindInDirectory picks;
    // nothing when the folder cannot be listed.
    std::optional<std::unordered_map<std::string, std::string>> names;
    os::FolderStamp stamp;
    // The stamp would show every change made after the listing.
    bool settled = false;
  };
  // Names may be asked for from Find's read-ahead helpers too.
  std::mutex mutex_;
  std::unordered_map<std::string, Folder> folders_;
};

// ResolveDosPath (dos_names.h) with each folder's listing taken from `index`.
std::string ResolveDosPath(std::string_view dos_name, FolderIndex& index);

}  // namespace talpa

/*
 * Keeps a short list of absolute paths in a text file, newest first. Reading puts each line
 * through the same test that adding applies, so a hand-edited file still yields only usable paths.
 * Adding reads the list, moves the path to the front and replaces the file as a whole, and a
 * separate check tells whether a listed path still leads somewhere.
 */
#include "platform/presentation/recent_list.h"

#include <algorithm>

#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/presentation/state_folder.h"

namespace talpa {
namespace {

// Far more than kRecentKept lines of any sane length.
constexpr std::size_t kLargestList = 256 * 1024;

// A line break inside a path would split it in two on the next read, and a relative one would
// change meaning with the current directory.
bool Keepable(const std::string& path) {
  if (path.empty() || !os::IsAbsolutePath(path)) return false;
  return std::none_of(path.begin(), path.end(),
                      [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
}

}  // namespace

std::string RecentListPath() {
  const std::string folder = StateFolder();
  return folder.empty() ? std::string() : folder + "/recent";
}

std::vector<std::string> ReadRecent(const std::string& file) {
  std::vector<std::string> paths;
  if (file.empty()) return paths;
  const std::string text = ReadWholeFile(file, kLargestList).value_or(std::string());
  std::size_t at = 0;
  while (at < text.size() && paths.size() < kRecentKept) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Keepable(line) && std::find(paths.begin(), paths.end(), line) == paths.end())
      paths.push_back(std::move(line));
    at = end + 1;
  }
  return paths;
}

bool AddRecent(const std::string& file, const std::string& path) {
  if (file.empty() || !Keepable(path)) return false;
  std::vector<std::string> paths = ReadRecent(file);
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  // With 20 paths kept and a new one added there are 21, so the oldest falls off the end.
  if (paths.size() > kRecentKept) paths.resize(kRecentKept);
  std::string text;
  for (const std::string& p : paths) text += p + "\n";
  return MakeParentFolders(file) && ReplaceFileAtomically(file, text);
}

bool StillThere(const std::string& path) {
  if (os::PathExists(path)) return true;
  // DISC.ISO/SHOWS/SALES.CFG: the archive is there.
  std::string head = path;
  // Strips one name at a time, and the first ancestor that exists decides: DISC.ISO as a regular
  // file gives true, a plain folder whose file is gone gives false.
  while (!head.empty()) {
    std::size_t slash = head.size();
    while (slash > 0 && !os::IsPathSeparator(head[slash - 1])) --slash;
    if (slash <= os::RootLength(head)) return false;
    head.resize(slash - 1);
    if (os::PathExists(head)) return IsRegularFile(head);
  }
  return false;
}

}  // namespace talpa

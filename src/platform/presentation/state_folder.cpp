/*
 * Builds the paths used under the user's state folder and creates the folders leading to a file. A
 * resume file's name joins a cleaned-up tail of the identity with a hash of all of it. Without a
 * state folder the path comes back empty, which callers have to check.
 */
#include "platform/presentation/state_folder.h"

#include <cstdint>
#include <cstdio>

#include "platform/os/os.h"

namespace talpa {

namespace {

constexpr std::size_t kReadableChars = 48;

// 64-bit FNV-1a: the file name only has to tell presentations apart.
uint64_t NameHash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    // Without the cast, bytes above 0x7F would be sign-extended where char is signed and give a
    // different hash.
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::string StateFolder() {
  return os::StateFolder();
}

std::string ResumeStatePath(std::string_view identity) {
  const std::string folder = StateFolder();
  if (folder.empty()) return {};
  // The last names of the path, for a person looking into the folder.
  std::string readable;
  std::size_t start = identity.size();
  // Walks back to just after the second separator from the end: /home/u/SHOWS/SALES.CFG leaves
  // SHOWS/SALES.CFG. With fewer than two separators the whole identity is used.
  for (int slashes = 0; start > 0 && slashes < 2; --start) {
    if (IsSeparator(identity[start - 1]) && ++slashes == 2) break;
  }
  for (const char c : identity.substr(start)) {
    if (readable.size() >= kReadableChars) break;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (plain) {
      readable += c;
    } else if (!readable.empty() && readable.back() != '_') {
      // A run of other characters becomes one underscore and none leads the name: SHOWS/MY (1).CFG
      // gives SHOWS_MY_1_.CFG.
      readable += '_';
    }
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(identity)));
  return folder + "/resume-" + readable + "-" + hash;
}

bool MakeParentFolders(const std::string& file_path) {
  std::size_t last = file_path.size();
  while (last > 0 && !os::IsPathSeparator(file_path[last - 1])) --last;
  last = last == 0 ? std::string::npos : last - 1;
  const std::size_t root = os::RootLength(file_path);
  if (last == std::string::npos || last < root || last == 0) return true;
  // Each separator after the root ends one folder, so parents are made before their children: for
  // a/b/f first a, then a/b.
  for (std::size_t i = root + 1; i <= last; ++i) {
    if (i != last && !os::IsPathSeparator(file_path[i])) continue;
    // Existing folders on the way are not ours to change.
    const std::string folder = file_path.substr(0, i);
    if (!os::IsDirectory(folder) && !os::MakePrivateFolder(folder)) return false;
  }
  return os::IsDirectory(file_path.substr(0, last));
}

}  // namespace talpa

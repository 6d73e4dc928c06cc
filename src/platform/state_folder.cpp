/*
 * Works out where per-user state is kept and creates folders on the way to a file. ResumeStatePath
 * builds on StateFolder, which falls back from XDG_STATE_HOME to the home folder; an empty string
 * passes up through them when neither is known. Only MakeParentFolders touches the disk, so a path
 * returned here may lie in a folder that does not exist yet.
 */
#include "platform/state_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace talpa {

namespace {

constexpr std::size_t kReadableChars = 48;

// 64-bit FNV-1a: the file name only has to tell presentations apart.
uint64_t NameHash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // The call can return 0 with no entry found, hence the test of found. The entry's strings lie in
  // buffer, so the result is copied into a std::string before that goes away.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::string StateFolder() {
  // A relative XDG_STATE_HOME is to be ignored.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return std::string(state) + "/talpa";
  }
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/state/talpa";
}

std::string ResumeStatePath(std::string_view identity) {
  const std::string folder = StateFolder();
  if (folder.empty()) return {};
  // The last names of the path, for a person looking into the folder.
  std::string readable;
  std::size_t start = identity.size();
  // Walks back to just after the second slash from the end, or to the start if there are fewer:
  // "/talks/demo/list.txt" leaves "demo/list.txt", which becomes "demo_list.txt" below.
  for (int slashes = 0; start > 0 && slashes < 2; --start) {
    if (identity[start - 1] == '/' && ++slashes == 2) break;
  }
  for (const char c : identity.substr(start)) {
    if (readable.size() >= kReadableChars) break;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    // A run of other bytes gives one underscore, and none at the front.
    if (plain) {
      readable += c;
    } else if (!readable.empty() && readable.back() != '_') {
      readable += '_';
    }
  }
  // Sixteen hex digits and the terminating null.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(identity)));
  return folder + "/resume-" + readable + "-" + hash;
}

bool MakeParentFolders(const std::string& file_path) {
  const std::size_t last = file_path.find_last_of('/');
  if (last == std::string::npos || last == 0) return true;
  // Starts at 1 to skip the root: "/a/b/f" makes "/a", then "/a/b".
  for (std::size_t i = 1; i <= last; ++i) {
    if (i != last && file_path[i] != '/') continue;
    const std::string folder = file_path.substr(0, i);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir gives for a plain file, so the last name must prove to be a folder.
  struct stat st {};
  return ::stat(file_path.substr(0, last).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace talpa

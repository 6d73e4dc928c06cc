/*
 * Lists where an installed demo may lie, from the environment and then the program's own location.
 * Each candidate passes one filter that keeps absolute paths. Folders are listed unchecked, so
 * they may not exist or may repeat.
 */
#include "platform/os/chooser_places.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace talpa::os {
namespace {

// A variable set but empty counts as unset.
std::string EnvOr(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string(fallback);
}

}  // namespace

bool OffersChooser() {
  return true;
}

std::vector<std::string> DemoFolders() {
  std::vector<std::string> folders;
  // Relative entries are ignored, as the base directory rules say.
  auto add = [&](const std::string& data) {
    if (!data.empty() && data.front() == '/') folders.push_back(data + "/talpa/demo");
  };
  const char* home = std::getenv("HOME");
  // Without HOME the fallback is empty, and add drops it.
  add(EnvOr("XDG_DATA_HOME", home && *home ? std::string(home) + "/.local/share" : ""));
  const std::string dirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  // Stepping past the end stops the loop: "/a:/b" (size 5) starts at 0, then 3, and ends at 6.
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', at), dirs.size());
    add(dirs.substr(at, colon - at));
    at = colon + 1;
  }
  // Installed under any prefix: bin/talpa beside share/talpa.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    add((exe.parent_path().parent_path() / "share").string());
  }
  return folders;
}

}  // namespace talpa::os

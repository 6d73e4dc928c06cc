/*
 * Splits the PATH variable at the host's list separators into its non-empty folders, in order; an
 * unset PATH gives an empty list, and a folder named twice stays in twice.
 */
#include "platform/programs/path_folders.h"

#include <string_view>

#include "platform/os/os.h"

namespace talpa {

std::vector<std::string> PathFolders() {
  const std::string path = os::GetEnv("PATH").value_or("");
  std::vector<std::string> folders;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t sep = rest.find_first_of(os::PathListSeparators());
    const std::string_view dir = rest.substr(0, sep);
    if (!dir.empty()) folders.emplace_back(dir);
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return folders;
}

}  // namespace talpa

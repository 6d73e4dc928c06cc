/*
 * Answers where a DOS emulator may be found on a POSIX system: bare program names, no fixed
 * folders, and paths handed on unchanged.
 */
#include "platform/os/dos_emulator_places.h"

#include <sys/stat.h>
#include <unistd.h>

namespace talpa::os {

std::vector<std::string> DosEmulatorNames() {
  return {"dosbox", "dosbox-x", "dosbox-staging"};
}

std::vector<std::string> DosEmulatorFolders() {
  return {};
}

std::string_view DosEmulatorAdvice() {
  return "install the dosbox package (or give --dos-emulator PATH)";
}

// stat follows links, so a link to a program counts; the S_ISREG test keeps out folders, whose
// execute bit means search.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsLink(const std::filesystem::directory_entry& entry) {
  std::error_code ec;
  return entry.is_symlink(ec);  // the listing's own type: no call per entry
}

bool CopiesMayBeLinks() {
  return true;
}

std::optional<std::string> PathForEmulator(const std::string& path) {
  return path;
}

}  // namespace talpa::os

// Start-up, environment, clock and our own folders on a POSIX system.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/os/os.h"

namespace talpa::os {

namespace {

// A relative or unset HOME falls back to the user database; the result is empty when that has no
// absolute folder either.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 for an unknown user as well, so `found` must be tested. The entry's
  // strings lie in `buffer`, and the returned string copies the folder before that goes.
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void AttachStartConsole() {}  // the standard streams are the terminal's already

bool PickPresentationFolder() {
  return false;
}

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string_view PathListSeparators() {
  return ";:";
}

bool ProgramsWithoutExtension() {
  return true;
}

// The environment variable wins, then the desktop's setting, then "Pictures" in the home folder.
// Without the variable and without HOME the result is empty.
std::string ScreenshotFolder() {
  const char* env = std::getenv("XDG_PICTURES_DIR");
  const char* home_env = std::getenv("HOME");
  const std::string home = home_env ? home_env : "";
  std::string pictures = env && *env ? env : "";
  if (pictures.empty() && !home.empty()) {
    // The desktop's own setting: XDG_PICTURES_DIR="$HOME/Bilder".
    const char* config_env = std::getenv("XDG_CONFIG_HOME");
    const std::string config = config_env && *config_env ? config_env : home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(dirs, line)) {
      // The length test stops the key's own quote from passing as the closing one when the line
      // ends right after it.
      if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
      // With home "/home/u", the line XDG_PICTURES_DIR="$HOME/Bilder" yields $HOME/Bilder here and
      // /home/u/Bilder next; 5 is the length of "$HOME". Relative values are dropped, and of
      // several valid lines the last one counts.
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
      if (!value.empty() && value[0] == '/') pictures = value;
    }
    if (pictures.empty()) pictures = home + "/Pictures";
  }
  if (pictures.empty()) return {};
  return (std::filesystem::path(pictures) / "TALPA").string();
}

std::string StateFolder() {
  // A relative XDG_STATE_HOME is to be ignored.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return std::string(state) + "/talpa";
  }
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/state/talpa";
}

// Reads the wall clock in local time, so the value can jump when the clock is set or daylight
// saving changes. 01:02:03.5 gives 3723 seconds and so 3723500; a full day, 86400000, fits easily
// in 32 bits.
uint32_t MsSinceLocalMidnight() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  const uint32_t seconds =
      static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1000u + static_cast<uint32_t>(ts.tv_nsec / 1000000);
}

}  // namespace talpa::os

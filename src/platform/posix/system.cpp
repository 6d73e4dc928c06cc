// Start-up, environment, clock and our own folders on a POSIX system.

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/os.h"

namespace talpa::os {

// The count comes from argc, so the program name in argv[0] is the first element, and an argc of 0
// gives an empty list.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void AttachStartConsole() {}  // the standard streams are the terminal's already

// Leaves the argument list untouched.
bool EnterDroppedFolder(std::vector<std::string>&) {
  return false;
}

bool PickPresentationFolder() {
  return false;
}

// An unset variable gives nullopt, while one set to an empty text gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string_view PathListSeparators() {
  return ";:";
}

std::string ScreenshotFolder() {
  return "";
}

std::optional<std::string> FallbackStateFolder() {
  return std::nullopt;
}

// A reading of the local wall clock, not of time elapsed: 01:00:00.250 gives 3600 * 1000 + 250 =
// 3600250.
uint32_t MsSinceLocalMidnight() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  const uint32_t seconds =
      static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1000u + static_cast<uint32_t>(ts.tv_nsec / 1000000);
}

const uint8_t* FindBytes(const uint8_t* haystack, std::size_t n, const uint8_t* needle,
                         std::size_t m) {
  return static_cast<const uint8_t*>(::memmem(haystack, n, needle, m));
}

// Searches backwards from from[n - 1]; null when the byte is absent.
const uint8_t* FindLastByte(const uint8_t* from, uint8_t byte, std::size_t n) {
  return static_cast<const uint8_t*>(::memrchr(from, byte, n));
}

}  // namespace talpa::os

// The resume file, read by the Res command and written when the loop ends.
#include "navigation/resume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "navigation/navigation_loop.h"
#include "platform/dos_file.h"
#include "platform/platform.h"
#include "program/session.h"
#include "script/numbers.h"

namespace talpa {

namespace {

constexpr std::string_view kResumeName = "resume";
constexpr std::size_t kLineChars = 100;

// The first line of a DOS text file: up to its CR (or Ctrl-Z), at most 100
// characters.
std::string FirstLine(DosFile& file) {
  std::string line;
  uint8_t c = 0;
  while (line.size() < kLineChars && file.Read(&c, 1) == 1) {
    if (c == 13 || c == 26) break;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<int32_t> ConvertNumberText(std::string_view text) {
  // Leading blanks are spaces only: a tab makes the text no number. (Auto's
  // answer is typed, and a tab cannot be typed there.)
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return ConvertNumber(text.substr(i));
}

void ResumeFromFile(Session& s) {
  NavigationState& nav = s.nav;
  DosFile file;
  if (!file.Open(kResumeName)) return;
  const int32_t number = ConvertNumberText(FirstLine(file)).value_or(0);
  file.Close();
  nav.CurrentScreen = ClampScreen(number, nav.ScreenCount);
}

bool WriteResumeFileAt(const std::string& path, int screen) {
  // A fresh temporary name beside the file, so that no file of the
  // presentation can be overwritten by it.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  const bool written = WriteAll(fd, std::to_string(screen) + "\r\n") && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool WriteResumeFile(Session& s) {
  // An existing file of the name in another case is the one replaced.
  return WriteResumeFileAt(ResolveDosPath(kResumeName), s.nav.CurrentScreen);
}

}  // namespace talpa

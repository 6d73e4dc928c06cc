// The resume file, read by the Res command and written when the loop ends.
#include "navigation/resume.h"

#include <limits>

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "platform/dos_file.h"
#include "platform/file_system.h"
#include "platform/platform.h"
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

}  // namespace

std::optional<int32_t> ConvertNumberText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return ConvertNumber(text.substr(i));
}

void ResumeFromFile(NavigationSession& s) {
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
  return ReplaceFileAtomically(path, std::to_string(screen) + "\r\n");
}

bool WriteResumeFile(NavigationSession& s) {
  // An existing file of the name in another case is the one replaced.
  return WriteResumeFileAt(ResolveDosPath(kResumeName), s.nav.CurrentScreen);
}

}  // namespace talpa

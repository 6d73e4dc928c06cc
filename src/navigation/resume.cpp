// The resume file, read by the Res command and written when the loop ends.
#include "navigation/resume.h"

#include <cstdio>
#include <limits>

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "platform/dos_file.h"
#include "platform/file_system.h"
#include "platform/os.h"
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

// Where the presentation's folder cannot take the resume file (a CD, a
// protected folder) the system may offer a folder of our own, with one file
// per presentation folder in it.
std::optional<std::string> FallbackResumePath() {
  const auto dir = os::FallbackStateFolder();
  if (!dir) return std::nullopt;
  const auto folder = CurrentDirectory();
  if (!folder) return std::nullopt;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a of the folder's name
  for (const char c : *folder) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "resume-%016llx", static_cast<unsigned long long>(hash));
  return *dir + "/" + name;
}

// The resume file to read: the presentation's, unless our own is newer.
std::string ResumePathToRead() {
  const std::string local = ResolveDosPath(kResumeName);
  const auto fallback = FallbackResumePath();
  if (!fallback) return local;
  const auto fallback_time = os::ModifiedTimeNs(*fallback);
  if (!fallback_time) return local;
  const auto local_time =
      IsRegularFile(local) ? os::ModifiedTimeNs(local) : std::optional<int64_t>();
  return local_time && *local_time >= *fallback_time ? local : *fallback;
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
  if (!file.Open(ResumePathToRead())) return;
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
  if (WriteResumeFileAt(ResolveDosPath(kResumeName), s.nav.CurrentScreen)) return true;
  const auto fallback = FallbackResumePath();
  if (!fallback) return false;
  MakeDirectories(fallback->substr(0, fallback->rfind('/')));
  return WriteResumeFileAt(*fallback, s.nav.CurrentScreen);
}

}  // namespace talpa

// The resume file, read by the Res command and written when the loop ends.
#include "navigation/resume.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/dos_file.h"
#include "platform/presentation/presentation_root.h"
#include "platform/presentation/state_folder.h"
#include "script/numbers.h"

namespace talpa {

namespace {

constexpr std::string_view kResumeName = "resume";
constexpr std::size_t kLineChars = 100;
// The longest line the resume file is written with ("-2147483648\r\n").
constexpr std::size_t kLeftoverBytes = 13;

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

// What a temporary of ReplaceFileAtomically beside `path` may hold: nothing
// yet, or a screen number and CR LF.
bool HoldsAResumeLine(const std::string& file) {
  const auto bytes = ReadWholeFile(file, kLeftoverBytes + 1);
  if (!bytes || bytes->size() > kLeftoverBytes) return false;
  if (bytes->empty()) return true;
  std::string_view line = *bytes;
  if (!line.ends_with("\r\n")) return false;
  line.remove_suffix(2);
  if (line.starts_with('-')) line.remove_prefix(1);
  return !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
}

// The names ReplaceFileAtomically gives its temporaries beside `base`:
// base.XXXXXX (six letters or digits) on POSIX, base.~PID-N on Windows.
bool IsTemporaryName(std::string_view entry, std::string_view base) {
  if (!entry.starts_with(base) || entry.size() <= base.size() + 1 || entry[base.size()] != '.')
    return false;
  const std::string_view suffix = entry.substr(base.size() + 1);
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  if (suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), alnum)) return true;
  const std::size_t dash = suffix.find('-');
  const auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return suffix.starts_with('~') && dash != std::string_view::npos &&
         digits(suffix.substr(1, dash - 1)) && digits(suffix.substr(dash + 1));
}

// A run killed while it wrote the resume file leaves its temporary beside
// it; the next one to write it takes it away. Only a file that holds what
// such a temporary holds is taken: a presentation's own file of such a name
// holding anything else stays.
void RemoveLeftTemporaries(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const std::string& entry : os::ListDirectory(dir).value_or(std::vector<std::string>())) {
    const std::string file = dir + entry;
    if (IsTemporaryName(entry, base) && IsRegularFile(file) && HoldsAResumeLine(file))
      os::RemoveFile(file);
  }
}

}  // namespace

std::optional<int32_t> ConvertNumberText(std::string_view text) {
  // Leading blanks are spaces only: a tab makes the text no number. (Auto's
  // answer is typed, and a tab cannot be typed there.)
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return ConvertNumber(text.substr(i));
}

// Where the presentation's own folder cannot be written, its resume file is
// kept in the user's state folder; "" otherwise.
std::string StatePath(NavigationSession& s) {
  const PresentationRoot& root = *s.platform.root;
  if (!root.ResumeInStateFolder()) return {};
  return ResumeStatePath(root.Identity(s.nav.list_file));
}

void ResumeFromFile(NavigationSession& s) {
  NavigationState& nav = s.nav;
  DosFile file;
  // A presentation's own resume file still counts until the state folder
  // holds one of its own; one where the user started belongs to another.
  const std::string state = StatePath(s);
  const auto own = s.platform.root->PathToReadHere(kResumeName);
  const bool opened = (!state.empty() && file.OpenPath(state)) || (own && file.OpenPath(*own));
  if (!opened) return;
  const int32_t number = ConvertNumberText(FirstLine(file)).value_or(0);
  file.Close();
  nav.CurrentScreen = ClampScreen(number, nav.ScreenCount);
}

bool WriteResumeFileAt(const std::string& path, int screen) {
  // A fresh temporary name beside the file, so that no file of the
  // presentation can be overwritten by it.
  const bool written = ReplaceFileAtomically(path, std::to_string(screen) + "\r\n");
  RemoveLeftTemporaries(path);
  return written;
}

bool WriteResumeFile(NavigationSession& s) {
  if (const std::string state = StatePath(s); !state.empty()) {
    return MakeParentFolders(state) && WriteResumeFileAt(state, s.nav.CurrentScreen);
  }
  // An existing file of the name in another case is the one replaced.
  PresentationRoot& root = *s.platform.root;
  const auto path = root.PathToWrite(kResumeName);
  const bool written = path && WriteResumeFileAt(*path, s.nav.CurrentScreen);
  root.Refresh();
  return written;
}

}  // namespace talpa

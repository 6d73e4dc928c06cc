// The resume file, read by the Res command and written when the loop ends.
#include "navigation/resume.h"

#include <limits>

#include "navigation/navigation_loop.h"
#include "navigation/navigation_session.h"
#include "platform/presentation/dos_file.h"
#include "platform/os/file_system.h"
#include "platform/platform.h"
#include "platform/presentation/state_folder.h"
#include "script/numbers.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/presentation_root.h"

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
  // Leading blanks are spaces only: a tab makes the text no number. (Auto's
  // answer is typed, and a tab cannot be typed there.)
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return ConvertNumber(text.substr(i));
}

// Where the presentation's own folder cannot be written, its resume file is
// kept in the user's state folder; "" otherwise.
std::string StatePath(NavigationSession& s) {
  const PresentationRoot* root = s.platform.root.get();
  if (!root || !root->ResumeInStateFolder()) return {};
  return ResumeStatePath(root->Identity(s.nav.list_file));
}

void ResumeFromFile(NavigationSession& s) {
  NavigationState& nav = s.nav;
  DosFile file;
  // A presentation's own resume file still counts until the state folder
  // holds one of its own; one where the user started belongs to another.
  const std::string state = StatePath(s);
  const auto own = s.platform.root ? s.platform.root->PathToReadHere(kResumeName)
                                   : std::optional<std::string>(ResolveDosPath(kResumeName));
  const bool opened = (!state.empty() && file.Open(state)) || (own && file.Open(*own));
  if (!opened) return;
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
  if (const std::string state = StatePath(s); !state.empty()) {
    return MakeParentFolders(state) && WriteResumeFileAt(state, s.nav.CurrentScreen);
  }
  // An existing file of the name in another case is the one replaced.
  const auto path =
      s.platform.root ? s.platform.root->PathToWrite(kResumeName) : ResolveDosPath(kResumeName);
  return path && WriteResumeFileAt(*path, s.nav.CurrentScreen);
}

}  // namespace talpa

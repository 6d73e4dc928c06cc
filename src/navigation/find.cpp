#include "navigation/find.h"
#include "platform/presentation/dos_case.h"

#include <cmath>
#include <string>

#include "gfx/gfx.h"
#include "navigation/find_scan_ahead.h"
#include "navigation/navigation_session.h"
#include "platform/input/bios_keys.h"
#include "platform/os/cpu_cores.h"
#include "platform/presentation/presentation_root.h"
#include "script/play_screen.h"
#include "script/reader.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

constexpr std::size_t kPhraseChars = 25;

bool StopRequested(const NavigationSession& s) {
  return s.input.RightClick || s.input.LastKey == key::kEsc;
}

bool InsideArchive(const NavigationSession& s) {
  return !s.platform.root->ProgramsAllowed();
}

void ShowFindProgress(NavigationSession& s) {
  GfxErase(s.gfx);
  ShowStatus(s, FindProgressText(s.nav.CurrentScreen, s.nav.ScreenCount));
}

void ShowFindHit(NavigationSession& s, std::string_view phrase) {
  s.display.CancelFlag = false;
  PlayScreen(s, phrase);
  ShowStatus(s, "[Enter] to continue, [Esc] to quit");
  if (phrase.empty()) WaitForKey(s);
}

// The file name of a tv command's second line, as the tv command takes it.
std::string LiveTextFileName(NavigationSession& s) {
  ReadLine(s);
  ReaderState& r = s.script.reader;
  r.ParsePos = 1;
  ReadNumber(s);
  const std::string line = r.CommandLine.str();
  const std::size_t cut = std::min<std::size_t>(r.ParsePos - 1u, line.size());
  return line.substr(cut);
}

// Files read ahead per helper: enough that none waits while the search is
// busy with a screen's script.
constexpr std::size_t kExpectedPerHelper = 4;

// The Live Text files of the screens after the current one, handed to the
// helpers in screen order.
class ReadAheadPlan {
 public:
  ReadAheadPlan(PresentationRoot& root, const std::string& phrase, unsigned helpers)
      : root_(root), ahead_(root, phrase, helpers), wanted_(helpers * kExpectedPerHelper) {}
  LiveTextScanAhead& ahead() { return ahead_; }
  // Guesses the files of screens up to `current` at least, and on until
  // enough are expected.
  void TopUp(const NavigationState& nav) {
    if (wanted_ == 0) return;
    while (next_screen_ <= nav.ScreenCount &&
           (next_screen_ <= nav.CurrentScreen || ahead_.Expected() < wanted_)) {
      const auto& entry = nav.ScreenList[static_cast<std::size_t>(next_screen_)];
      ++next_screen_;
      if (SkippedByExtension(entry.view())) continue;
      const auto script = root_.PathToRead(entry.view());
      if (!script) continue;
      for (auto& name : GuessLiveTextFiles(*script)) ahead_.Expect(std::move(name));
    }
  }
  // A hit is shown: playing its screen may change files, the list or the
  // current screen, so everything after it is guessed afresh.
  void Forget() {
    ahead_.Forget();
    next_screen_ = 0;
  }
  void Restart(const NavigationState& nav) {
    if (next_screen_ == 0) next_screen_ = nav.CurrentScreen + 1;
  }

 private:
  PresentationRoot& root_;
  LiveTextScanAhead ahead_;
  std::size_t wanted_;
  int next_screen_ = 1;
};

void ShowFindHitWithoutReadingAhead(NavigationSession& s, ReadAheadPlan& plan,
                                    std::string_view phrase) {
  plan.Forget();
  ShowFindHit(s, phrase);
  plan.Restart(s.nav);
}

// Inside an archive a file is read once extracted, on this thread; elsewhere
// the helpers may already have read it.
bool ScanForPhrase(NavigationSession& s, ReadAheadPlan& plan, const std::string& file_name,
                   const std::string& phrase) {
  if (InsideArchive(s)) return ScanLiveTextFile(s.platform, file_name, phrase);
  return plan.ahead().Scan(file_name);
}

void SearchScreen(NavigationSession& s, const std::string& phrase, ReadAheadPlan& plan) {
  ReaderState& r = s.script.reader;
  OpenScript(s);
  while (r.BytesLeft > 0) {
    ReadLine(s);
    if (r.CommandLine.empty()) r.CommandLine = " ";
    if (r.CommandLine.view().substr(0, 2) == "tv") {
      const std::string file_name = LiveTextFileName(s);
      if (ScanForPhrase(s, plan, file_name, phrase)) {
        CloseScript(s);
        ShowFindHitWithoutReadingAhead(s, plan, phrase);
        return;
      }
    }
    if (UpperCased(r.CommandLine.view()).find(phrase) != std::string::npos) {
      CloseScript(s);
      ShowFindHitWithoutReadingAhead(s, plan, "");
      if (StopRequested(s)) s.display.CancelFlag = true;
      return;
    }
    if (StopRequested(s)) {
      s.display.CancelFlag = true;
      CloseScript(s);
      return;
    }
  }
  CloseScript(s);
}

}  // namespace

std::string FindProgressText(int current_screen, int screen_count) {
  if (current_screen <= 0 || screen_count <= 0) return "0 %";
  const double percent = 100.0 / (static_cast<double>(screen_count) / current_screen);
  const long rounded = static_cast<long>(std::floor(percent + 0.5));
  return (std::to_string(rounded) + " %").substr(0, 10);
}

bool SkippedByExtension(std::string_view entry) {
  if (entry.size() <= 4) return false;
  const std::string ext = UpperCased(entry.substr(entry.size() - 4));
  return ext == ".EXE" || ext == ".BAT" || ext == ".COM" || ext == ".PCX";
}

void FindPhrase(NavigationSession& s) {
  ClearMessageLines(s);
  s.status.MessageLines[1] = "What are you looking for?";
  PromptText(s, -1, -1);
  const std::string phrase = UpperCased(s.status.TextBuffer.view().substr(0, kPhraseChars));
  if (phrase.empty()) return;
  GfxErase(s.gfx);
  s.display.CancelFlag = false;
  NavigationState& nav = s.nav;
  // The helpers read while this thread mostly waits for their answers.
  const unsigned cores = UsableCores();
  ReadAheadPlan plan(*s.platform.root, phrase,
                     cores > 1 && ThreadsAvailable() && !InsideArchive(s) ? cores : 0);
  // CurrentScreen is the loop index and is left where the search stopped.
  for (nav.CurrentScreen = 1; nav.CurrentScreen <= nav.ScreenCount; ++nav.CurrentScreen) {
    const auto& entry = nav.ScreenList[nav.CurrentScreen];
    if (SkippedByExtension(entry.view())) continue;
    s.script.reader.ScreenName = entry.view();
    ShowFindProgress(s);
    plan.TopUp(nav);
    SearchScreen(s, phrase, plan);
    if (s.display.CancelFlag) {
      s.display.CancelFlag = false;
      FlushInput(s);
      ClearStatus(s);
      return;
    }
  }
  ClearStatus(s);
  FlushInput(s);
}

}  // namespace talpa

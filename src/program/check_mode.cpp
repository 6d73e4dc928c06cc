#include "program/check_mode.h"
#include "platform/presentation/dos_case.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "gfx/font_addon.h"
#include "gfx/picture_show.h"
#include "navigation/screen_list.h"
#include "platform/os/file_system.h"
#include "platform/os/stop_signals.h"
#include "platform/output/terminal_text.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/presentation_root.h"
#include "platform/programs/dos_emulator.h"
#include "platform/programs/program_kind.h"
#include "platform/programs/programs.h"
#include "program/check_numbers.h"
#include "program/not_a_script.h"
#include "program/picture_look.h"
#include "program/words_check.h"
#include "script/language.h"
#include "script/line_source.h"
#include "script/run_file.h"
#include "sound/sound_file.h"

namespace talpa {

namespace {

constexpr std::size_t kSoundHeadBytes = 64 * 1024;

bool Exists(PresentationRoot& root, std::string_view dos_name) {
  return !dos_name.empty() && root.Lookup(dos_name) == PresentationRoot::Found::kFile;
}

std::string Extension(std::string_view name) {
  return name.size() > 4 ? UpperCased(name.substr(name.size() - 4)) : std::string();
}

bool IsProgram(std::string_view name) {
  const std::string ext = Extension(name);
  return ext == ".EXE" || ext == ".BAT" || ext == ".COM";
}

bool IsPicture(std::string_view name) {
  const std::string ext = Extension(name);
  return ext == ".PCX" || ext == ".GIF";
}

// The text after the first `count` blank-separated numbers that start at `from`.
std::string AfterNumbers(const std::string& line, std::size_t from, int count) {
  std::size_t pos = from;
  for (int i = 0; i < count && pos <= line.size(); ++i) {
    const std::size_t blank = line.find(' ', pos);
    pos = blank == std::string::npos ? line.size() + 1 : blank + 1;
  }
  return pos <= line.size() ? line.substr(pos) : std::string();
}

class Checker {
 public:
  Checker(std::ostream& out, const CheckSettings& settings)
      : out_(out), settings_(settings), root_(settings.root), reach_(settings.reach) {}

  // What the names are read through.
  PresentationRoot& root() { return root_; }

  // With settings.reach, notes where a file the walk finds lies.
  // Returns where it lies.
  std::optional<std::string> Reached(std::string_view dos_name) {
    if (!reach_ || !Exists(root_, dos_name)) return std::nullopt;
    auto at = root_.PlacePath(dos_name);
    if (at) {
      reach_->files.insert(*at);
    } else {
      reach_->outside.insert(std::string(dos_name));
    }
    return at;
  }

  void Report(const std::string& where, const std::string& what) {
    out_ << TerminalSafe(where + ": " + what) << '\n';
    ++findings_;
  }
  // A stop signal ends the walk where it is: what was found so far is
  // reported, and the stop counts as one finding more, so the status is not
  // that of a presentation found whole.
  int findings() const { return findings_ + (stopped_ ? 1 : 0); }
  bool Stopped() {
    if (!stopped_ && StopSignalReceived()) {
      stopped_ = true;
      PrintWarning("stopped by a signal; the check is incomplete");
    }
    return stopped_;
  }

  // Screens are checked once each, in the order they are reached; `origin`
  // is the file and line that named the screen first.
  // A hostile script naming millions of screens stops adding them at the
  // cap, so that memory stays bounded.
  void Enqueue(const std::string& name, const std::string& origin) {
    if (seen_.size() >= kMaxCheckedScreens && !seen_.contains(name)) {
      if (!capped_) {
        Report(origin.empty() ? name : origin, "more than " + std::to_string(kMaxCheckedScreens) +
                                                   " screens named; the rest are not checked");
      }
      capped_ = true;
      return;
    }
    if (seen_.insert(name).second) pending_.emplace_back(name, origin);
  }
  void Run() {
    while (!pending_.empty() && !Stopped()) {
      const auto [name, origin] = pending_.front();
      pending_.pop_front();
      CheckScreen(name, origin);
    }
  }

 private:
  void CheckScreen(const std::string& name, const std::string& origin);
  void CheckProgram(const std::string& where, const std::string& name);
  // Checks the current line of `lines` (which stays current).
  void CheckLine(const std::string& where, ScriptLineSource& lines, int& hot_spots);
  // tl, ti, te and tv: the font, and the file of a Live Text window.
  void CheckText(const std::string& where, ScriptLineSource& lines);
  // A file the screen names: missing, or a picture or font that would
  // silently show nothing (or only part of itself), with the reason.
  void NeedFile(const std::string& where, const std::string& kind, const std::string& name) {
    if (!Exists(root_, name)) {
      Missing(where, kind + " " + name + " not found");
      return;
    }
    Reached(name);
    std::string problem;
    if (kind == "picture") {
      const picture::Verdict v = picture::CheckPictureFile(root_, name);
      if (!v.Whole()) problem = v.why.reason;
    } else if (kind == "font") {
      problem = CheckFontFile(root_, name).reason();
    }
    if (problem.empty()) return;
    Report(where, where == name ? problem : name + ": " + problem);
  }
  // A finding that is a file the presentation lacks, noted in the reach too.
  void Missing(const std::string& where, const std::string& what) {
    if (reach_) reach_->missing.push_back(where + ": " + what);
    Report(where, what);
  }
  // A picture the screen shows in the mode it is in: colours the mode cannot
  // show are a finding; a palette that repaints the screen around it a hint.
  void ShowsPicture(const std::string& where, const std::string& name, bool own_palette) {
    if (!Exists(root_, name)) return;
    CheckPictureOnScreen(
        root_, name, numbers_.mode, own_palette,
        [&](const std::string& line) { Report(where, line); },
        [&](const std::string& line) { out_ << TerminalSafe(where + ": hint: " + line) << '\n'; });
  }
  void CheckSoundFile(const std::string& where, const std::string& name) {
    if (name.empty()) return;
    if (!Exists(root_, name)) {
      Missing(where, "sound file " + name + " not found");
      return;
    }
    if (auto at = Reached(name)) reach_->sounds.insert(std::move(*at));
    // The head of the file tells the format.
    const auto head = ReadDosFile(root_, name, kSoundHeadBytes);
    const std::string bytes = head.value_or(std::string());
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    if (sound::IdentifySound(view) == sound::SoundFormat::kUnknown)
      Report(where, "sound file " + name + " is of no format TALPA plays");
  }
  // What an included script names is reachable too (the collecting walk only).
  void WalkInclude(const std::string& name);

  std::ostream& out_;
  const CheckSettings settings_;
  PresentationRoot& root_;
  Reach* reach_;  // not owned; none: nothing is collected
  std::set<std::string> included_;
  int findings_ = 0;
  static constexpr std::size_t kMaxCheckedScreens = 65536;
  bool capped_ = false;
  bool stopped_ = false;
  std::set<std::string> seen_;
  std::deque<std::pair<std::string, std::string>> pending_;
  NumberCheck numbers_;
  // The screen being checked draws text (or includes a script that may), and
  // the line that shows a picture over half the screen or more, if any.
  bool draws_text_ = false;
  std::string big_picture_at_;
};

// Every program is listed, with what a run under these options would do: a
// hint, not a finding; a DOS program with no emulator to run it is one.
constexpr std::size_t kProgramHeadBytes = 4096;  // reaches the newer header of most programs

void Checker::CheckProgram(const std::string& where, const std::string& name) {
  ProgramOutlook o;
  const PlatformConfig defaults;
  const PlatformConfig& config = settings_.programs ? *settings_.programs : defaults;
  if (!root_.ProgramsAllowed()) {
    // Inside an archive only its DOS programs run, on an extracted copy.
    const auto head = ReadDosFile(root_, name, kProgramHeadBytes);
    if (!head) {
      o.what = "not found (DOS error 2)";
    } else {
      o.dos = KindOfProgramBytes(name, *head) == ProgramKind::kDos;
      o.kind = o.dos ? "DOS" : "host";
      o.dos_without_emulator = o.dos && !FindDosEmulator(config);
      o.what = config.safe || config.programs == ProgramPolicy::kNone
                   ? "not started: this run starts no programs"
               : !o.dos ? "not started: programs of this system never start from an archive"
               : o.dos_without_emulator ? "not started: no DOS emulator was found (DOS error 11)"
                                        : "runs in the DOS emulator on an extracted copy";
    }
  } else {
    o = JudgeProgram(config, root_.SecondProgramFolder(), name);
  }
  const std::string kind = o.kind.empty() ? "" : ", a " + o.kind + " program";
  out_ << TerminalSafe(where + ": hint: starts " + name + kind + ": " + o.what) << '\n';
  if (o.dos_without_emulator) {
    Report(where, name + ": a DOS program, which cannot run here (DOS error 11)");
  }
}

void Checker::CheckScreen(const std::string& name, const std::string& origin) {
  const std::string first = name.substr(0, name.find(' ', 3));
  const std::string where = origin.empty() ? name : origin;
  if (IsProgram(first) || IsPicture(first)) {
    if (IsPicture(first)) NeedFile(where, "picture", first);
    if (IsProgram(first)) CheckProgram(where, first);
    return;
  }
  if (name == "STOP") return;
  // Read as the player reads it, a block at a time: any size costs the same.
  ScriptLineSource lines;
  if (!lines.Open(root_, name)) {
    Missing(origin.empty() ? name : origin + ": " + name, "screen not found");
    return;
  }
  Reached(name);
  if (const auto not_script = NotAScriptFile(root_, name)) {
    Report(origin.empty() ? name : origin, *not_script);
    return;
  }
  numbers_ = NumberCheck{settings_.adapter, 0};
  draws_text_ = false;
  big_picture_at_.clear();
  int hot_spots = 0;
  while (lines.Peek() && !Stopped()) {
    CheckLine(name + ":" + std::to_string(lines.number()), lines, hot_spots);
    // A hint, not a finding: the status stays as it was.
    if (lines.AtSilentLastTone()) {
      out_ << TerminalSafe(name + ":" + std::to_string(lines.number()) +
                           ": hint: a tone on the last line never sounds; end it with CR LF or "
                           "add a line after it")
           << '\n';
    }
    // The lines the command reads itself are not commands.
    lines.SkipCommand();
  }
  // A hint, not a finding: words inside a picture reach no transcript, no
  // export's text and no one reading aloud.
  if (!draws_text_ && !big_picture_at_.empty()) {
    out_ << TerminalSafe(big_picture_at_ +
                         ": hint: the picture covers half the screen or more and the screen "
                         "draws no text: words in it reach no transcript, export text or reader")
         << '\n';
  }
  if (hot_spots > kMaxHotSpots) {
    Report(name, std::to_string(hot_spots) + " hot spots; only the first " +
                     std::to_string(kMaxHotSpots) + " work");
  }
}

void Checker::CheckLine(const std::string& where, ScriptLineSource& lines, int& hot_spots) {
  const ScriptLine line = *lines.Peek();
  if (line.length > kScriptLineChars) {
    Report(where, "line of " + std::to_string(line.length) + " characters cut at " +
                      std::to_string(kScriptLineChars));
  }
  const std::string& t = line.text;
  if (t.empty()) return;
  const char c = t[0];
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (!letter) return;  // comments
  if (!FindCommand(c)) {
    Report(where, std::string("unknown command letter '") + c + "'");
    return;
  }
  CheckLineNumbers(t, numbers_, [&](const std::string& what) { Report(where, what); });
  const std::string rest = t.size() > 2 ? t.substr(2) : std::string();
  switch (c) {
    case 'I':
      draws_text_ = true;  // the included script may
      if (!rest.empty()) NeedFile(where, "included script", rest);
      if (!rest.empty() && reach_) WalkInclude(rest);
      break;
    case 'J':
      if (!rest.empty()) Enqueue(rest, where);
      break;
    case 'j': {
      ++hot_spots;
      const std::string target = AfterNumbers(t, 1, 4).substr(0, kHotSpotTargetChars);
      if (!target.empty()) Enqueue(target, where);
      break;
    }
    case 'H': {
      const std::string o = t.size() > 1 ? t.substr(1, 1) : " ";
      if (std::string_view(" YNyn").find(o[0]) == std::string_view::npos) break;
      const std::size_t blank = rest.find(' ', 1);
      NeedFile(where, "picture", rest.substr(0, blank));
      ShowsPicture(where, rest.substr(0, blank), o[0] != 'y' && o[0] != 'n');
      if (big_picture_at_.empty() && Exists(root_, rest.substr(0, blank)) &&
          CoversHalfTheScreen(root_, rest.substr(0, blank), numbers_.mode)) {
        big_picture_at_ = where;
      }
      break;
    }
    case 'h':
    case 's':
    case 'z': {
      const std::string target = rest.substr(0, rest.find(' ', 3));
      if (IsPicture(target)) NeedFile(where, "picture", target);
      if (IsPicture(target)) ShowsPicture(where, target, true);
      if (IsProgram(target)) CheckProgram(where, target);
      break;
    }
    case 't':
      draws_text_ = true;
      CheckText(where, lines);
      break;
    case 'f':
      draws_text_ = true;
      break;
    case 'i':
      if (reach_) reach_->spoken.insert(SpokenTextOf(rest));
      break;
    case 'v': {
      const std::size_t from = std::min(rest.find_first_not_of(' '), rest.size());
      CheckSoundFile(where, rest.substr(from, rest.find(' ', from) - from));
      break;
    }
    default:
      break;
  }
}

void Checker::WalkInclude(const std::string& name) {
  if (!included_.insert(UpperCased(name)).second) return;
  ScriptLineSource lines;
  if (!lines.Open(root_, name)) return;
  int hot_spots = 0;
  while (lines.Peek() && !Stopped()) {
    CheckLine(name + ":" + std::to_string(lines.number()), lines, hot_spots);
    lines.SkipCommand();
  }
}

void Checker::CheckText(const std::string& where, ScriptLineSource& lines) {
  const std::string t = lines.Peek()->text;
  const char kind = t.size() > 1 ? t[1] : ' ';
  const int numbers = kind == 'v' ? 4 : 2;
  if (kind != 'i' && kind != 'l' && kind != 'e' && kind != 'v') return;
  const std::string font = AfterNumbers(t, 2, numbers);
  if (font.size() > kFontNameChars) {
    Report(where, "font name " + font + " is longer than " + std::to_string(kFontNameChars) +
                      " characters");
  } else if (!font.empty() && font != "DEFAULT") {
    NeedFile(where, "font", font + ".GLY");
  }
  if (const ScriptLine* after = kind == 'v' ? lines.Peek(1) : nullptr) {
    const std::string& next = after->text;
    const std::size_t blank = next.find(' ');
    const std::string file = blank == std::string::npos ? "" : next.substr(blank + 1);
    if (file.empty()) {
      Report(where, "Live Text command without a file name on its next line");
    } else {
      NeedFile(where, "Live Text file", file);
    }
  }
}

}  // namespace

int CheckParameter(const std::string& param, std::ostream& out, const CheckSettings& settings) {
  // The parameter decides as it does for playing: a name holding ".CFG" from
  // its second character on is a screen list, anything else one screen.
  if (UpperCased(param).find(".CFG", 1) != std::string::npos)
    return CheckPresentation(param, out, settings);
  Checker checker(out, settings);
  checker.Enqueue(param, "");
  checker.Run();
  return checker.findings();
}

int CheckPresentation(const std::string& list_file, std::ostream& out,
                      const CheckSettings& settings) {
  Checker checker(out, settings);
  ScreenTable list;
  const auto read = ReadWholeScreenList(checker.root(), list_file, list);
  if (!read) {
    checker.Report(list_file, "screen list not found");
    return checker.findings();
  }
  checker.Reached(list_file);
  const ScreenListReading& reading = *read;
  if (reading.count == 0) checker.Report(list_file, "screen list holds no names");
  if (reading.total > kMaxScreens) {
    checker.Report(list_file, std::to_string(reading.total) + " entries; only the first " +
                                  std::to_string(kMaxScreens) + " are played");
  }
  const int first = FindStartScreen(list, reading.count, settings.start);
  if (first == 0) checker.Report(list_file, "--start " + settings.start + ": no such screen");
  for (int n = std::max(first, 1); n <= reading.count; ++n) {
    checker.Enqueue(list[n].str(), list_file + ":" + std::to_string(reading.line_of[n]));
  }
  // The menu's Goto plays the goto screen when there is one.
  if (Exists(checker.root(), "goto")) checker.Enqueue("goto", "");
  checker.Run();
  return checker.findings();
}

Reach ReachableFiles(const std::string& param, PresentationRoot& root) {
  Reach reach;
  std::ostringstream ignored;
  CheckSettings settings{.root = root, .reach = &reach};
  CheckParameter(param, ignored, settings);
  return reach;
}

}  // namespace talpa

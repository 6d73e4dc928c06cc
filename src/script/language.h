#pragma once
// The screen script language in one place: its limits, how bytes make lines,
// and the command table (letter, parameter shape, handler). The player
// dispatches through the table and --check reads the same table, so the two
// cannot disagree on what a letter is or how many lines it takes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talpa {

struct ScriptSession;

// --- limits ---
inline constexpr int kScriptLineChars = 100;    // a longer line is cut here
inline constexpr int kMaxHotSpots = 30;         // later j lines do nothing
inline constexpr int kScreenNameChars = 60;     // a screen's file name
inline constexpr int kHotSpotTargetChars = 18;  // the target of a j line
inline constexpr int kFontNameChars = 8;        // a .GLY font's name
inline constexpr int kMaxScreens = 132;         // entries of a screen list
inline constexpr int kListEntryChars = 12;      // characters kept of a list entry

// --- lines ---
// A file's first line end decides how all its lines end. A CR there makes it
// a DOS file, read as DOS read it: a CR ends a line and an LF is ignored
// wherever it stands. An LF there makes it a Unix file: an LF ends a line as
// well, unless a CR just before it has ended the line already, so that it
// reads as its CR LF twin. The readers of lines split by this rule: scripts
// and includes (as Find reads them too), the screen list, the Live Text
// window, its search and its printout.
inline constexpr uint8_t kCarriageReturn = 13;
inline constexpr uint8_t kLineFeed = 10;
enum class LineByte { kPart, kDropped, kEnd };
enum class LineEnds : uint8_t { kUndecided, kDos, kUnix };
// `previous` is the byte before `byte` in the file (any other value at its
// start); `ends` is the file's kind so far, decided by its first line end.
constexpr LineByte ClassifyLineByte(uint8_t byte, uint8_t previous, LineEnds& ends) {
  if (byte == kCarriageReturn) {
    if (ends == LineEnds::kUndecided) ends = LineEnds::kDos;
    return LineByte::kEnd;
  }
  if (byte != kLineFeed) return LineByte::kPart;
  if (ends == LineEnds::kUndecided) ends = LineEnds::kUnix;
  if (ends == LineEnds::kDos || previous == kCarriageReturn) return LineByte::kDropped;
  return LineByte::kEnd;
}

// The rule for a reader that takes a file's bytes in order from its start.
class LineSplitter {
 public:
  constexpr LineByte Take(uint8_t byte) {
    const LineByte kind = ClassifyLineByte(byte, previous_, ends_);
    previous_ = byte;
    return kind;
  }
  constexpr LineEnds ends() const { return ends_; }
  // A Unix file's last LF stands for a CR LF pair, whose LF the reader has
  // still to take: so the line before it is not the last (a tone there sounds,
  // as in the twin).
  constexpr bool EndedByUnixLf() const {
    return ends_ == LineEnds::kUnix && previous_ == kLineFeed;
  }

 private:
  LineEnds ends_ = LineEnds::kUndecided;
  uint8_t previous_ = 0;
};

struct ScriptLine {
  std::string text;        // the first kScriptLineChars characters
  std::size_t length = 0;  // all its characters, for reporting a cut line
  // The player has bytes left after this line (a CR LF pair's LF, a Unix
  // line end, more lines): a tone line here is played.
  bool bytes_after = false;
};
// A whole script as the reader takes it, line by line (a last line without
// its CR counts when it holds anything).
std::vector<ScriptLine> SplitScriptLines(std::string_view bytes);

// The line that ends a te text block.
inline constexpr std::string_view kTextBlockEnd = "~";

// --- commands ---
// What follows the letter(s) of a command line, and which lines after it the
// command reads itself.
enum class CommandShape : uint8_t {
  kNumbers,      // numbers only (or nothing)
  kNumbersText,  // numbers, then text to draw (f)
  kName,         // a file or screen name (I, J, H and the program starters)
  kHotSpot,      // four numbers and a target screen (j)
  kText,         // t: numbers and a font; tl/ti/tv read one more line, te up to "~"
  kSkipTwo,      // Q: the next two lines are skipped
};

// A command's handler. Most take the session alone; `t` (whose tv opens the
// Live Text viewer at it) also the phrase Find reached the screen by, which
// no other handler is given.
class CommandHandler {
 public:
  using Plain = void (*)(ScriptSession& s);
  using AtPhrase = void (*)(ScriptSession& s, std::string_view search_phrase);

  constexpr CommandHandler() = default;
  // Implicit, so that the table names its handlers as they are.
  constexpr CommandHandler(Plain run) : plain_(run) {}         // NOLINT
  constexpr CommandHandler(AtPhrase run) : at_phrase_(run) {}  // NOLINT

  void operator()(ScriptSession& s, std::string_view search_phrase) const {
    if (at_phrase_) {
      at_phrase_(s, search_phrase);
    } else if (plain_) {
      plain_(s);
    }
  }
  friend constexpr bool operator==(const CommandHandler& h, std::nullptr_t) {
    return h.plain_ == nullptr && h.at_phrase_ == nullptr;
  }

 private:
  Plain plain_ = nullptr;
  AtPhrase at_phrase_ = nullptr;
};

struct CommandEntry {
  char letter = 0;  // upper and lower case are different commands
  CommandShape shape = CommandShape::kNumbers;
  CommandHandler run;
};

// Every command letter, in letter order.
std::span<const CommandEntry> CommandTable();
// The command of a line's first character, or nullptr (comments, blanks and
// unknown letters, which do nothing).
const CommandEntry* FindCommand(char letter);
// The lines after a line that its command reads itself: a fixed number, and
// for te everything up to and including the "~" line.
struct LinesRead {
  std::size_t fixed = 0;
  bool through_block_end = false;
};
LinesRead LinesReadBy(const ScriptLine& line);
// How many lines after lines[i] its command reads itself (0 for most); may
// reach past the end of `lines` as the reader would.
std::size_t LinesTaken(const std::vector<ScriptLine>& lines, std::size_t i);

}  // namespace talpa

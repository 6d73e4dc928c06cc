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
// CR ends a script line, and so does an LF that no CR precedes, so that a
// file saved with Unix line ends reads as its CR LF twin; the LF of a CR LF
// pair is dropped. Every DOS file (CR LF or CR alone) reads as it always has.
inline constexpr uint8_t kCarriageReturn = 13;
inline constexpr uint8_t kLineFeed = 10;
enum class LineByte { kPart, kDropped, kEnd };
// `previous` is the byte before `byte` in the file (any other value at its
// start).
constexpr LineByte ClassifyLineByte(uint8_t byte, uint8_t previous) {
  if (byte == kCarriageReturn) return LineByte::kEnd;
  if (byte == kLineFeed) return previous == kCarriageReturn ? LineByte::kDropped : LineByte::kEnd;
  return LineByte::kPart;
}

struct ScriptLine {
  std::string text;        // the first kScriptLineChars characters
  std::size_t length = 0;  // all its characters, for reporting a cut line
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

struct CommandSpec {
  char letter = 0;  // upper and lower case are different commands
  CommandShape shape = CommandShape::kNumbers;
  CommandHandler run;
};

// Every command letter, in letter order.
std::span<const CommandSpec> CommandTable();
// The command of a line's first character, or nullptr (comments, blanks and
// unknown letters, which do nothing).
const CommandSpec* FindCommand(char letter);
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

// The command table: a line is dispatched on its first letter (and for some
// commands its second); upper and lower case are different commands. --check
// reads this same table (script/language.h).
#include <algorithm>
#include <array>

#include "script/commands.h"
#include "script/language.h"
#include "script/run_file.h"
#include "script/script_session.h"
#include "script/text_commands.h"

namespace talpa {

namespace {

// In letter order, for FindCommand's binary search.
constexpr std::array kCommands{
    CommandSpec{'C', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { CircleCommand(s); }},
    CommandSpec{'D', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { DelayCommand(s); }},
    CommandSpec{'E', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { EllipseCommand(s); }},
    CommandSpec{'F', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { PaintCommand(s); }},
    CommandSpec{'H', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { PictureCommand(s); }},
    CommandSpec{'I', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { IncludeCommand(s); }},
    CommandSpec{'J', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { JumpCommand(s); }},
    CommandSpec{'K', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { ImageBlockCommand(s); }},
    CommandSpec{'L', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { LineCommand(s); }},
    CommandSpec{'O', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { ColorCommand(s); }},
    CommandSpec{'P', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { PointCommand(s); }},
    CommandSpec{'Q', CommandShape::kSkipTwo,
                [](ScriptSession& s, std::string_view) { SkipCommand(s); }},
    CommandSpec{'R', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { BoxCommand(s); }},
    CommandSpec{'S', CommandShape::kNumbers,
                [](ScriptSession&, std::string_view) {}},  // tones: played by the next ExecuteLine
    CommandSpec{'T', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { PenWidthCommand(s); }},
    CommandSpec{'U', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { WaitCommand(s); }},
    CommandSpec{'V', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) {
                  // The puzzle is reached through a handler set on the session, so the script
                  // player needs no puzzle header. With no handler set, a V line does nothing and
                  // the script goes on.
                  if (s.handlers.tile_puzzle) s.handlers.tile_puzzle();
                }},
    CommandSpec{'W', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { FadeToBlack(s); }},
    CommandSpec{'Z', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { RestorePaletteCommand(s); }},
    CommandSpec{'f', CommandShape::kNumbersText,
                [](ScriptSession& s, std::string_view) { StrokeCommand(s); }},
    CommandSpec{'h', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { ProgramCommand(s, 'h'); }},
    CommandSpec{'i', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { ProgramCommand(s, 'i'); }},
    CommandSpec{'j', CommandShape::kHotSpot,
                [](ScriptSession& s, std::string_view) { HotSpotCommand(s); }},
    CommandSpec{'l', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { LoopCommand(s); }},
    CommandSpec{'m', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { ModeCommand(s); }},
    CommandSpec{'n', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { PaletteEntryCommand(s); }},
    CommandSpec{'s', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { ProgramCommand(s, 's'); }},
    CommandSpec{
        't', CommandShape::kText,
        [](ScriptSession& s, std::string_view search_phrase) { TextCommand(s, search_phrase); }},
    CommandSpec{'u', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { NoEndWaitCommand(s); }},
    CommandSpec{'v', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { ProgramCommand(s, 'v'); }},
    CommandSpec{'w', CommandShape::kNumbers,
                [](ScriptSession& s, std::string_view) { ScreenEffect(s); }},
    CommandSpec{'z', CommandShape::kName,
                [](ScriptSession& s, std::string_view) { ProgramCommand(s, 'z'); }},
};
// Checked at compile time, because a binary search over an unsorted table would miss letters that
// are in it. The order is that of the character codes, so capitals come before small letters: 'Z'
// is 90 and 'f' is 102. A new 'k' entry would go between 'j' and 'l'. Equal neighbours pass this
// test, so keeping one entry per letter is up to whoever edits the table.
static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const CommandSpec& a, const CommandSpec& b) {
                               return a.letter < b.letter;
                             }));

}  // namespace

// The span views a constant with static storage, so a caller may keep it for the whole run.
// Reading letters and shapes from it runs no command.
std::span<const CommandSpec> CommandTable() {
  return kCommands;
}

// Expects ExecuteLine to have put a line in CommandLine and ParsePos at 2, just past the letter;
// handlers whose numbers start later move ParsePos themselves, as BoxCommand does to 3 and
// ModeCommand to 5. An empty line has become two blanks by then, so position 1 can be read. The
// search phrase matters to 't' alone; the other entries ignore it.
void DispatchCommand(ScriptSession& s, std::string_view search_phrase) {
  // Comments, blanks and unknown letters do nothing.
  if (const CommandSpec* command = FindCommand(s.script.reader.CommandLine.At1(1))) {
    // The handler may change the reader as well as the screen: IncludeCommand sets BytesLeft to 0,
    // which ends the loop in ExecuteAll, and SkipCommand reads on by two lines. Code after this
    // call must not assume that CommandLine still holds the line that was dispatched.
    command->run(s, search_phrase);
  }
}

}  // namespace talpa

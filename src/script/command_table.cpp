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

// Tone lines are played by the next ExecuteLine.
void ToneCommand(ScriptSession&) {}

void TilePuzzleCommand(ScriptSession& s) {
  if (s.handlers.tile_puzzle) s.handlers.tile_puzzle();
}

template <char kLetter>
void StartProgramCommand(ScriptSession& s) {
  ProgramCommand(s, kLetter);
}

// In letter order, for FindCommand's binary search.
constexpr std::array kCommands{
    CommandSpec{'C', CommandShape::kNumbers, CircleCommand},
    CommandSpec{'D', CommandShape::kNumbers, DelayCommand},
    CommandSpec{'E', CommandShape::kNumbers, EllipseCommand},
    CommandSpec{'F', CommandShape::kNumbers, PaintCommand},
    CommandSpec{'H', CommandShape::kName, PictureCommand},
    CommandSpec{'I', CommandShape::kName, IncludeCommand},
    CommandSpec{'J', CommandShape::kName, JumpCommand},
    CommandSpec{'K', CommandShape::kNumbers, ImageBlockCommand},
    CommandSpec{'L', CommandShape::kNumbers, LineCommand},
    CommandSpec{'O', CommandShape::kNumbers, ColorCommand},
    CommandSpec{'P', CommandShape::kNumbers, PointCommand},
    CommandSpec{'Q', CommandShape::kSkipTwo, SkipCommand},
    CommandSpec{'R', CommandShape::kNumbers, BoxCommand},
    CommandSpec{'S', CommandShape::kNumbers, ToneCommand},
    CommandSpec{'T', CommandShape::kNumbers, PenWidthCommand},
    CommandSpec{'U', CommandShape::kNumbers, WaitCommand},
    CommandSpec{'V', CommandShape::kNumbers, TilePuzzleCommand},
    CommandSpec{'W', CommandShape::kNumbers, FadeToBlack},
    CommandSpec{'Z', CommandShape::kNumbers, RestorePaletteCommand},
    CommandSpec{'f', CommandShape::kNumbersText, StrokeCommand},
    CommandSpec{'h', CommandShape::kName, StartProgramCommand<'h'>},
    CommandSpec{'i', CommandShape::kName, StartProgramCommand<'i'>},
    CommandSpec{'j', CommandShape::kHotSpot, HotSpotCommand},
    CommandSpec{'l', CommandShape::kNumbers, LoopCommand},
    CommandSpec{'m', CommandShape::kNumbers, ModeCommand},
    CommandSpec{'n', CommandShape::kNumbers, PaletteEntryCommand},
    CommandSpec{'s', CommandShape::kName, StartProgramCommand<'s'>},
    CommandSpec{'t', CommandShape::kText, TextCommand},  // the one given the search phrase
    CommandSpec{'u', CommandShape::kNumbers, NoEndWaitCommand},
    CommandSpec{'v', CommandShape::kName, StartProgramCommand<'v'>},
    CommandSpec{'w', CommandShape::kNumbers, ScreenEffect},
    CommandSpec{'z', CommandShape::kName, StartProgramCommand<'z'>},
};
static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const CommandSpec& a, const CommandSpec& b) {
                               return a.letter < b.letter;
                             }));

}  // namespace

std::span<const CommandSpec> CommandTable() {
  return kCommands;
}

void DispatchCommand(ScriptSession& s, std::string_view search_phrase) {
  // Comments, blanks and unknown letters do nothing.
  if (const CommandSpec* command = FindCommand(s.script.reader.CommandLine.At1(1))) {
    command->run(s, search_phrase);
  }
}

}  // namespace talpa

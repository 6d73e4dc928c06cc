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
    CommandEntry{'C', CommandShape::kNumbers, CircleCommand},
    CommandEntry{'D', CommandShape::kNumbers, DelayCommand},
    CommandEntry{'E', CommandShape::kNumbers, EllipseCommand},
    CommandEntry{'F', CommandShape::kNumbers, PaintCommand},
    CommandEntry{'H', CommandShape::kName, PictureCommand},
    CommandEntry{'I', CommandShape::kName, IncludeCommand},
    CommandEntry{'J', CommandShape::kName, JumpCommand},
    CommandEntry{'K', CommandShape::kNumbers, ImageBlockCommand},
    CommandEntry{'L', CommandShape::kNumbers, LineCommand},
    CommandEntry{'O', CommandShape::kNumbers, ColorCommand},
    CommandEntry{'P', CommandShape::kNumbers, PointCommand},
    CommandEntry{'Q', CommandShape::kSkipTwo, SkipCommand},
    CommandEntry{'R', CommandShape::kNumbers, BoxCommand},
    CommandEntry{'S', CommandShape::kNumbers, ToneCommand},
    CommandEntry{'T', CommandShape::kNumbers, PenWidthCommand},
    CommandEntry{'U', CommandShape::kNumbers, WaitCommand},
    CommandEntry{'V', CommandShape::kNumbers, TilePuzzleCommand},
    CommandEntry{'W', CommandShape::kNumbers, FadeToBlack},
    CommandEntry{'Z', CommandShape::kNumbers, RestorePaletteCommand},
    CommandEntry{'f', CommandShape::kNumbersText, StrokeCommand},
    CommandEntry{'h', CommandShape::kName, StartProgramCommand<'h'>},
    CommandEntry{'i', CommandShape::kName, StartProgramCommand<'i'>},
    CommandEntry{'j', CommandShape::kHotSpot, HotSpotCommand},
    CommandEntry{'l', CommandShape::kNumbers, LoopCommand},
    CommandEntry{'m', CommandShape::kNumbers, ModeCommand},
    CommandEntry{'n', CommandShape::kNumbers, PaletteEntryCommand},
    CommandEntry{'s', CommandShape::kName, StartProgramCommand<'s'>},
    CommandEntry{'t', CommandShape::kText, TextCommand},  // the one given the search phrase
    CommandEntry{'u', CommandShape::kNumbers, NoEndWaitCommand},
    CommandEntry{'v', CommandShape::kName, StartProgramCommand<'v'>},
    CommandEntry{'w', CommandShape::kNumbers, ScreenEffect},
    CommandEntry{'z', CommandShape::kName, StartProgramCommand<'z'>},
};
static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const CommandEntry& a, const CommandEntry& b) {
                               return a.letter < b.letter;
                             }));

}  // namespace

std::span<const CommandEntry> CommandTable() {
  return kCommands;
}

void DispatchCommand(ScriptSession& s, std::string_view search_phrase) {
  // Comments, blanks and unknown letters do nothing.
  if (const CommandEntry* command = FindCommand(s.script.reader.CommandLine.At1(1))) {
    command->run(s, search_phrase);
  }
}

}  // namespace talpa

/*
 * Holds the numbers on a script line against what its command reads, and reports each one that is
 * missing, not a number or out of range. The command's first characters, and for the palette
 * command the current mode, pick a form; the line is cut into tokens by that form, the tokens are
 * converted, and a few commands get a check of the values. A mode command also moves the mode kept
 * in the caller's state. Later colour and palette checks depend on that mode, so the lines of a
 * screen have to be passed in script order with the same state.
 */
#include "program/check_numbers.h"

#include <optional>
#include <vector>

#include "display/display_modes.h"
#include "display/mode_plan.h"
#include "display/video_mode.h"
#include "script/numbers.h"

namespace talpa {

namespace {

// One number as ReadNumber takes it: up to the next blank, of which exactly
// one is skipped; `present` is false past the end of the line.
struct Token {
  // A view into the line, valid only as long as the line is. It is empty with `present` set when
  // two blanks follow each other.
  std::string_view text;
  bool present = false;
};

// Returns exactly `count` tokens, and after the first absent one the rest are absent too. For "P10
// 20" from 2 with three wanted: "10" ends at the blank in column 4, "20" starts at 5, and the
// third would start at 8, past the end.
std::vector<Token> ReadTokens(std::string_view line, std::size_t start, std::size_t count) {
  std::vector<Token> tokens;
  std::size_t pos = start;  // 1-based, as the reader counts
  for (std::size_t i = 0; i < count; ++i) {
    Token t;
    std::size_t end = pos;
    while (end <= line.size() && line[end - 1] != ' ') ++end;
    if (pos <= line.size()) {
      t.present = true;
      t.text = line.substr(pos - 1, end - pos);
    }
    tokens.push_back(t);
    // When the line ran out, this puts `pos` two past its last character, so no later token can be
    // present.
    pos = (end <= line.size() ? end : line.size() + 1) + 1;
  }
  return tokens;
}

// What a command reads: from which character, and its numbers' names.
struct Form {
  std::string name;  // as the author writes the command
  // The 1-based column of the first number, just after the command's letters.
  std::size_t start = 2;
  std::vector<const char*> numbers;
};

// `line` must not be empty. Nothing returned means there are no numbers to check. `mode` matters
// only to the palette command.
std::optional<Form> FormOf(std::string_view line, int mode) {
  const char c = line[0];
  const char second = line.size() > 1 ? line[1] : ' ';
  const std::string two{c, second};
  switch (c) {
    case 'C':
      return Form{"C", 2, {"x", "y", "r"}};
    case 'D':
      return Form{"D", 2, {"ms"}};
    case 'E':
      return Form{"E", 2, {"x", "y", "rx", "ry"}};
    case 'F':
      return Form{"F", 2, {"x", "y"}};
    case 'L':
      return Form{"L", 2, {"x1", "y1", "x2", "y2"}};
    case 'O':
      return Form{"O", 2, {"c"}};
    case 'P':
      return Form{"P", 2, {"x", "y"}};
    case 'S':
      return Form{"S", 2, {"f", "ms"}};
    case 'T':
      return Form{"T", 2, {"w"}};
    case 'W':
      return Form{"W", 2, {"ms"}};
    case 'R':
      return Form{second == 'F' ? "RF" : "R", 3, {"x1", "y1", "x2", "y2"}};
    case 'K':
      if (second == 'F') return Form{two, 3, {"x1", "y1", "x2", "y2"}};
      return Form{two, 3, {"x1", "y1", "x2", "y2", "x", "y"}};
    case 'f':
      return Form{second == 'B' ? "fB" : "f", 3, {"size", "ratio", "angle", "x", "y", "c"}};
    case 'j':
      return Form{"j", 2, {"x1", "y1", "x2", "y2"}};
    case 'm':
      return Form{"mode", 5, {"n"}};
    case 'n': {
      const DisplayMode m = DisplayModeOf(mode);
      // While the mode is unknown the shorter form is taken, so a line meant for r, g and b is not
      // reported as lacking numbers.
      if (mode == 0 || m.palette == PaletteKind::kEga) return Form{"n", 2, {"i", "v"}};
      if (m.palette == PaletteKind::kDac16 || m.palette == PaletteKind::kDac256)
        return Form{"n", 2, {"i", "r", "g", "b"}};
      return std::nullopt;  // nothing is read in the other modes
    }
    case 't':
      if (second == 'i' || second == 'l' || second == 'e') return Form{two, 3, {"x", "y"}};
      if (second == 'v') return Form{two, 3, {"x1", "y1", "x2", "y2"}};
      return std::nullopt;
    case 'w':
      if (second == 'e') return Form{two, 3, {"ms", "x1", "y1", "x2", "y2"}};
      if (second == 'w' || second == 'c' || second == 'o' || second == 's')
        return Form{two, 3, {"ms"}};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::string Describe(int mode) {
  const DisplayMode m = DisplayModeOf(mode);
  return std::to_string(m.width) + "x" + std::to_string(m.height) + ", " +
         std::to_string(m.colours) + " colours";
}

const char* AdapterName(Adapter a) {
  switch (a) {
    case Adapter::kSvga:
      return "svga";
    case Adapter::kVga:
      return "vga";
    case Adapter::kEga:
      return "ega";
    case Adapter::kCga:
      return "cga";
    case Adapter::kHerc:
      return "herc";
    case Adapter::kMono:
      return "mono";
  }
  return "?";
}

// The highest colour number a screen in `mode` can draw in (255 while the
// mode is not known).
int HighestColour(int mode) {
  // Modes with 2 or 4 colours also give 15, so the result is either 15 or 255.
  return mode != 0 && DisplayModeOf(mode).colours <= 16 ? 15 : 255;
}

// Plans the switch from the mode the screen is in, since the same code can be refused or not
// depending on it. An unknown code or an impossible switch leaves `state.mode` alone.
void CheckModeSwitch(int code, NumberCheck& state, const std::string& written,
                     const Finding& report) {
  const int wanted = ModeForCode(code);
  if (wanted == mode::kNone) {
    report(written + ": no mode has code " + std::to_string(code) + " (the mode stays)");
    return;
  }
  const ModePlan plan = PlanModeSwitch(state.mode, wanted, state.adapter);
  const std::string on = written + " (" + Describe(wanted) + ") is not on the " +
                         AdapterName(state.adapter) + " adapter";
  if (!plan.possible) {
    if (plan.hercules_locked) {
      report(written +
             " is refused in Hercules graphics: only the text modes can follow (the mode stays)");
    } else {
      report(on + ": the mode stays");
    }
    return;
  }
  if (plan.mode != wanted) report(on + ": it falls back to " + Describe(plan.mode));
  // The planned mode, not the wanted one: after a fallback the following lines are judged by the
  // mode the screen really has.
  state.mode = plan.mode;
}

}  // namespace

void CheckLineNumbers(std::string_view line, NumberCheck& state, const Finding& report) {
  if (line.empty()) return;
  const auto form = FormOf(line, state.mode);
  if (!form) return;
  // In "mode 3" the number's column holds the blank, so the token is empty and counts as 0; the
  // message suggests "mode3".
  if (line[0] == 'm' && line.size() >= 5 && line[4] == ' ') {
    // Appended piece by piece: GCC 12 at -O3 takes the chain of operator+ for
    // an overlapping copy (a false -Wrestrict in std::string).
    std::string message = "\"";
    message.append(line).append("\": the blank before the number makes the code 0; write mode");
    message.append(line.substr(5));
    report(message);
  }
  const std::vector<Token> tokens = ReadTokens(line, form->start, form->numbers.size());
  std::size_t have = 0;
  while (have < tokens.size() && tokens[have].present) ++have;
  // "C10 20" gives "C needs 3 numbers (x y r), the line has 2". There is no return here, so the
  // numbers that are present are still checked.
  if (have < form->numbers.size()) {
    std::string names;
    for (const char* n : form->numbers) {
      if (!names.empty()) names += ' ';
      names += n;
    }
    report(form->name + " needs " + std::to_string(form->numbers.size()) + " numbers (" + names +
           "), the line has " + std::to_string(have));
  }
  std::vector<std::optional<int32_t>> values;
  for (std::size_t i = 0; i < have; ++i) {
    const std::string_view text = tokens[i].text;
    // Only the first five characters count: "123456" is judged as 12345, and a stray letter in
    // sixth place goes unreported.
    values.push_back(ConvertNumber(text.substr(0, 5)));
    // The empty number of a mode line is left out because the blank was reported above.
    if (!values.back() && !(line[0] == 'm' && i == 0 && text.empty())) {
      report(text.empty()
                 ? form->name + ": a blank where " + form->numbers[i] + " belongs (it reads as 0)"
                 : form->name + ": \"" + std::string(text) + "\" is not a number for " +
                       form->numbers[i] + " (it reads as 0)");
    }
  }
  // Empty both for a number the line lacks and for one that did not convert. Either was reported
  // already, so the colour check stays silent on it.
  const auto value = [&](std::size_t i) -> std::optional<int32_t> {
    return i < values.size() ? values[i] : std::nullopt;
  };
  const auto colour = [&](std::optional<int32_t> c, const char* what) {
    if (!c) return;
    const int highest = HighestColour(state.mode);
    // In a 16-colour mode O15 passes and O16 is reported; with the mode unknown, O16 passes as
    // well.
    if (*c < 0 || *c > highest) {
      report(form->name + ": " + what + " " + std::to_string(*c) + " is outside 0 to " +
             std::to_string(highest) +
             (highest == 15 ? " (the screen has 16 colours or fewer)" : ""));
    }
  };
  switch (line[0]) {
    case 'O':
      colour(value(0), "colour");
      break;
    case 'f':
      colour(value(5), "colour");
      break;
    case 'n':
      colour(value(0), "palette entry");
      break;
    case 'm':
      // A missing or unreadable code is followed as 0, the value the messages above name.
      CheckModeSwitch(value(0).value_or(0), state, "mode" + std::to_string(value(0).value_or(0)),
                      report);
      break;
    default:
      break;
  }
}

}  // namespace talpa

/*
 * Cuts a script's bytes into lines and works out how many following lines a command reads for
 * itself. LinesTaken asks LinesReadBy, which looks the first letter up through FindCommand, so the
 * answer rests on the command table and not on a second list of letters.
 */
#include "script/language.h"

#include <algorithm>
#include <array>

namespace talpa {

std::vector<ScriptLine> SplitScriptLines(std::string_view bytes) {
  // One line is always open, and each line end opens another; a last one left empty is dropped at
  // the end. "A", CR, "B" gives two lines, "A", CR just one.
  std::vector<ScriptLine> lines(1);
  LineSplitter splitter;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    switch (splitter.Take(static_cast<uint8_t>(c))) {
      case LineByte::kEnd:
        lines.back().bytes_after = i + 1 < bytes.size() || splitter.EndedByUnixLf();
        lines.emplace_back();
        break;
      case LineByte::kDropped:
        break;
      case LineByte::kPart:
        // A line of 120 characters keeps 100 in text but counts 120 in length.
        if (lines.back().text.size() < kScriptLineChars) lines.back().text.push_back(c);
        ++lines.back().length;
        break;
    }
  }
  if (lines.back().length == 0) lines.pop_back();
  return lines;
}

const CommandEntry* FindCommand(char letter) {
  const auto table = CommandTable();
  const auto it = std::lower_bound(table.begin(), table.end(), letter,
                                   [](const CommandEntry& c, char l) { return c.letter < l; });
  // The search stops at the first letter not below the one sought, so a gap needs this check: G
  // lands on H and gives nullptr.
  return it != table.end() && it->letter == letter ? &*it : nullptr;
}

LinesRead LinesReadBy(const ScriptLine& line) {
  const std::string& t = line.text;
  const CommandEntry* command = t.empty() ? nullptr : FindCommand(t[0]);
  if (!command) return {};
  switch (command->shape) {
    case CommandShape::kSkipTwo:
      return {2, false};
    case CommandShape::kText:
      switch (t.size() > 1 ? t[1] : ' ') {
        case 'i':
        case 'l':
        case 'v':
          return {1, false};
        case 'e':
          return {0, true};
        default:
          return {};
      }
    default:
      return {};
  }
}

std::size_t LinesTaken(const std::vector<ScriptLine>& lines, std::size_t i) {
  const LinesRead read = LinesReadBy(lines[i]);
  if (!read.through_block_end) return read.fixed;
  // Starts at 1 to count the "~" line itself: two text lines and "~" make 3. With no "~" the count
  // goes one past the last line.
  std::size_t taken = 1;
  while (i + taken < lines.size() && lines[i + taken].text != kTextBlockEnd) ++taken;
  return taken;
}

}  // namespace talpa

// Console text in text mode: the 80x25 screen with its cursor and scrolling.
// Headless, the text also goes to standard output (colours only on a terminal).

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/terminal_text.h"

namespace talpa {
namespace {

TextCell* CellAt(TextScreen& t, int row, int col) {
  return &t.cells[static_cast<std::size_t>(row) * TextScreen::kCols + col];
}

// Moves rows 1 to 24 onto rows 0 to 23. The ranges overlap, but the destination starts before the
// source, so a forward copy reads each cell before overwriting it.
void ScrollUp(TextScreen& t) {
  std::copy(t.cells.begin() + TextScreen::kCols, t.cells.end(), t.cells.begin());
  // The copy leaves the old bottom row in place, so it is blanked in the current attribute.
  for (int col = 0; col < TextScreen::kCols; ++col) {
    *CellAt(t, TextScreen::kRows - 1, col) = TextCell{' ', t.attr};
  }
}

void NewLine(TextScreen& t) {
  t.cursor_col = 0;
  if (++t.cursor_row >= TextScreen::kRows) {
    ScrollUp(t);
    t.cursor_row = TextScreen::kRows - 1;
  }
}

void PutChar(TextScreen& t, char c) {
  switch (c) {
    case '\n':
      NewLine(t);
      return;
    case '\r':
      t.cursor_col = 0;
      return;
    case '\b':
      t.cursor_col = std::max(0, t.cursor_col - 1);
      return;
    default:
      break;
  }
  // The wrap waits for the next printable character: filling column 79 leaves the cursor at 80, so
  // a newline right after a full row moves down one row, not two.
  if (t.cursor_col >= TextScreen::kCols) NewLine(t);
  *CellAt(t, t.cursor_row, t.cursor_col) = TextCell{static_cast<uint8_t>(c), t.attr};
  ++t.cursor_col;
}

// SGR for a text attribute: CGA colour order is blue-green-red, ANSI's red-green-blue.
std::string AnsiColour(uint8_t attr) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = attr & 0x0F;
  // Three bits only: bit 7 of the attribute does not reach the terminal. For 0x1E, fg is 14 and bg
  // is 1, giving 90 + 3 = 93 and 40 + 4 = 44.
  const int bg = (attr >> 4) & 0x07;
  const int fg_code = (fg & 8 ? 90 : 30) + kAnsi[fg & 7];
  return "\x1b[" + std::to_string(fg_code) + ";" + std::to_string(40 + kAnsi[bg]) + "m";
}

void Echo(std::string_view text, uint8_t attr) {
  const bool colour = ::isatty(STDOUT_FILENO) == 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!piece.empty()) {
      // Text mode shows what a presentation prints: never raw on a terminal.
      const std::string safe = TerminalSafe(piece);
      // Colour is set and reset within each line, so the newline is written uncoloured and the
      // background cannot run on into the next row.
      if (colour) std::fputs(AnsiColour(attr).c_str(), stdout);
      std::fwrite(safe.data(), 1, safe.size(), stdout);
      if (colour) std::fputs("\x1b[0m", stdout);
    }
    if (nl == std::string_view::npos) break;
    std::fputc('\n', stdout);
    start = nl + 1;
  }
  std::fflush(stdout);
}

}  // namespace

void ConsoleSetColors(Platform& p, uint8_t foreground, uint8_t background) {
  // Affects only cells written, cleared or scrolled in afterwards. Foreground 7 on background 1
  // gives 0x17.
  p.video.text.attr = static_cast<uint8_t>((background & 0x0F) << 4 | (foreground & 0x0F));
}

void ConsoleWrite(Platform& p, std::string_view text) {
  TextScreen& t = p.video.text;
  for (char c : text) PutChar(t, c);
  p.video.Touch();
  // The whole text is echoed in one attribute, which holds because PutChar never changes it.
  if (p.echo_console) Echo(text, t.attr);
}

void ConsoleClear(Platform& p) {
  TextScreen& t = p.video.text;
  t.cells.fill(TextCell{' ', t.attr});
  t.cursor_col = 0;
  t.cursor_row = 0;
  p.video.Touch();
}

void PrintWarning(std::string_view line) {
  std::string text = "talpa: ";
  text.append(TerminalSafe(line));
  text.push_back('\n');
  std::fputs(text.c_str(), stderr);
}

}  // namespace talpa

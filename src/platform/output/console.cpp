// Console text in text mode: the 80x25 screen with its cursor and scrolling.
// Headless, the text also goes to standard output (colours only on a terminal).

#include <algorithm>
#include <string>

#include "platform/os/os.h"
#include "platform/platform.h"

namespace talpa {
namespace {

TextCell* CellAt(TextScreen& t, int row, int col) {
  return &t.cells[static_cast<std::size_t>(row) * TextScreen::kCols + col];
}

// Copying forwards is sound though the ranges overlap, since each cell moves to a lower index. The
// freed bottom row takes the current attribute, so it shows the present background colour.
void ScrollUp(TextScreen& t) {
  std::copy(t.cells.begin() + TextScreen::kCols, t.cells.end(), t.cells.begin());
  for (int col = 0; col < TextScreen::kCols; ++col) {
    *CellAt(t, TextScreen::kRows - 1, col) = TextCell{' ', t.attr};
  }
}

void NewLine(TextScreen& t) {
  t.cursor_col = 0;
  // From row 24 the count reaches 25, the screen scrolls and the cursor stays on row 24.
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
      // Moves without erasing, and stops at column 0 instead of going back up a row.
      t.cursor_col = std::max(0, t.cursor_col - 1);
      return;
    default:
      break;
  }
  // The column may rest at 80 after a full row; wrapping waits for the next printed character. So
  // 80 characters and then '\n' advance one row, not two.
  if (t.cursor_col >= TextScreen::kCols) NewLine(t);
  *CellAt(t, t.cursor_row, t.cursor_col) = TextCell{static_cast<uint8_t>(c), t.attr};
  ++t.cursor_col;
}

}  // namespace

void ConsoleSetColors(Platform& p, uint8_t foreground, uint8_t background) {
  // Background 1 and foreground 7 give 0x17; cells already written keep their own attribute.
  p.video.text.attr = static_cast<uint8_t>((background & 0x0F) << 4 | (foreground & 0x0F));
}

void ConsoleWrite(Platform& p, std::string_view text) {
  TextScreen& t = p.video.text;
  for (char c : text) PutChar(t, c);
  p.video.Touch();
  if (p.echo_console) os::EchoConsoleText(text, t.attr);
}

void ConsoleClear(Platform& p) {
  TextScreen& t = p.video.text;
  t.cells.fill(TextCell{' ', t.attr});
  t.cursor_col = 0;
  t.cursor_row = 0;
  p.video.Touch();
}

}  // namespace talpa

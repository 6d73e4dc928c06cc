// The chooser's screen: drawn with the kit in the menu box's look, driven by
// the keys (arrows, Page Up/Down, Home/End, a first letter, Enter, Esc) and
// the mouse (a row under the pointer is chosen, a click plays it).
#include <algorithm>
#include <string_view>

#include "display/display_modes.h"
#include "gfx/gfx.h"
#include "gfx/mode_numbers.h"
#include "navigation/chooser/chooser.h"
#include "navigation/chooser/chooser_layout.h"
#include "platform/input/bios_keys.h"
#include "platform/platform.h"
#include "platform/presentation/dos_case.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/ui_session.h"

namespace talpa {
namespace {

using chooser::kBarHeight;
using chooser::kCellLeft;
using chooser::kRowHeight;

constexpr std::string_view kTitle = "TALPA: choose a presentation";
constexpr std::string_view kHints = "Enter or click: play   Esc: quit";
constexpr char kMarker = '\x10';  // a triangle pointing right
constexpr char kMoreAbove = '\x18';
constexpr char kMoreBelow = '\x19';
constexpr int kWrapChars = 56;  // a reason's lines in the message box

// The constructor sets exactly one of the two pointers. They point into the caller's ChooserList,
// which must stay unchanged while the screen is in use.
struct Row {
  const ChooserSection* heading = nullptr;
  const ChooserEntry* entry = nullptr;
};

// At most `chars` characters: cut at the end (or, for a path, at its start)
// with "...".
std::string Fitted(std::string_view text, int chars, bool keep_end) {
  // Three characters or fewer leave no room for text beside the dots, so the text is cut bare.
  // With 10 characters and the end kept, "~/shows/holiday" becomes "...holiday".
  if (chars <= 0) return {};
  if (static_cast<int>(text.size()) <= chars) return std::string(text);
  if (chars <= 3) return std::string(text.substr(0, static_cast<std::size_t>(chars)));
  const auto keep = static_cast<std::size_t>(chars - 3);
  return keep_end ? "..." + std::string(text.substr(text.size() - keep))
                  : std::string(text.substr(0, keep)) + "...";
}

// Breaks at the last space that still allows `width` characters, and cuts a longer word hard. The
// search includes index `width` itself, so a full line followed by a space stays whole.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t cut = text.size();
    if (cut > width) {
      cut = text.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

// Headings and entries lie flat in rows_, and both selected_ and top_ are indexes into it. Select
// changes just these two, MoveTo also redraws, and the drawing methods take positions on the
// screen, counted from top_.
class ChooserScreen {
 public:
  ChooserScreen(UiSession& s, const ChooserList& list) : s_(s), list_(list) {
    for (const ChooserSection& section : list.sections) {
      rows_.push_back({&section, nullptr});
      for (const ChooserEntry& entry : section.entries) rows_.push_back({nullptr, &entry});
    }
    // The size and character width are read once here, so the graphics mode must stay the same
    // while the chooser runs.
    width_ = GfxMaxX(s.gfx) + 1;
    height_ = GfxMaxY(s.gfx) + 1;
    visible_ = chooser::VisibleRows(height_);
    char_width_ = GfxCharWidth(s.gfx);
    // The first row is a heading, so the first entry is searched for. Without entries the result
    // is -1, which Select ignores, and selected_ stays -1.
    Select(NextEntry(-1, 1));
  }

  bool Run(const ChooserPlay& play);

 private:
  // Text at (x, y), justified across by `xj` (-1 left, 0 centre, 1 right) and centred
  // down; the 9-pixel cells of Hercules graphics go at 8-pixel steps, as in
  // the menu box.
  void Text(int x, int y, std::string_view text, int xj) {
    Gfx& g = s_.gfx;
    const int n = static_cast<int>(text.size());
    if (n == 0) return;
    if (char_width_ != 8) {
      // x is the last pixel when justified right: four characters ending at x = 100 start at 69
      // and fill 32 pixels.
      const int x0 = xj > 0 ? x - 8 * n + 1 : xj == 0 ? x - 4 * n : x;
      GfxJustify(g, -1, 0);
      for (int k = 0; k < n; ++k) {
        GfxMoveTo(g, x0 + 8 * k, y);
        GfxText(g, text.substr(static_cast<std::size_t>(k), 1), 1);
      }
      return;
    }
    GfxJustify(g, xj, 0);
    GfxMoveTo(g, x, y);
    GfxText(g, text, n);
  }
  // Menu text: its shadow first, where the colours allow one.
  void MenuText(int x, int y, std::string_view text, int xj, int color) {
    const ColorScheme& scheme = s_.display.Scheme;
    if (!scheme.MonoScheme) {
      GfxSetColor(s_.gfx, scheme.ShadowColor);
      Text(x + 1, y + 1, text, xj);
    }
    GfxSetColor(s_.gfx, color);
    Text(x, y, text, xj);
  }
  // A menu box item's cell: light above and left, dark below and right;
  // pressed, the other way round.
  void Cell(int x0, int x1, int y0, int y1, bool pressed) {
    // Both x values come before both y values, and all four edges belong to the cell, so callers
    // pass the last pixel and not the one after it.
    Gfx& g = s_.gfx;
    GfxSetColor(g, s_.display.Scheme.BarBack);
    GfxFillRect(g, x0, x1, y0, y1);
    GfxSetColor(g, pressed ? 8 : 15);
    GfxMoveTo(g, x0, y0);
    GfxDrawTo(g, x1, y0);
    GfxMoveTo(g, x0, y0);
    GfxDrawTo(g, x0, y1);
    GfxSetColor(g, pressed ? 15 : 8);
    GfxMoveTo(g, x1, y0);
    GfxDrawTo(g, x1, y1);
    GfxMoveTo(g, x0, y1);
    GfxDrawTo(g, x1, y1);
  }
  // Characters that fit in `pixels`: 8 pixels each, in every mode.
  static int Chars(int pixels) { return std::max(0, pixels / 8); }

  void DrawAll();
  void DrawBars();
  void DrawRow(int shown);
  void DrawEmpty();
  int NextEntry(int from, int step) const;
  void Select(int row);
  // Moves the choice to `row` (an entry), scrolling to show it.
  void MoveTo(int row);
  int RowAt(int x, int y) const;
  void JumpToLetter(uint8_t key);
  void ShowReason(const std::string& reason);

  UiSession& s_;
  const ChooserList& list_;
  std::vector<Row> rows_;
  // Index of the chosen row, an entry and not a heading, or -1 when there is none.
  int selected_ = -1;
  // Index of the first row in sight.
  int top_ = 0;
  int visible_ = 1;
  int width_ = 640, height_ = 350;
  int char_width_ = 8;
};

// The search starts one step away from `from`, which may therefore lie just outside the list: -1
// going down finds the first entry, rows_.size() going up the last. Returns -1 when no entry is
// left that way.
int ChooserScreen::NextEntry(int from, int step) const {
  for (int r = from + step; r >= 0 && r < static_cast<int>(rows_.size()); r += step) {
    if (rows_[static_cast<std::size_t>(r)].entry) return r;
  }
  return -1;
}

void ChooserScreen::Select(int row) {
  if (row < 0) return;
  selected_ = row;
  // The heading above the first entry of a section stays in sight with it.
  if (row < top_ + 1 && row > 0 && rows_[static_cast<std::size_t>(row - 1)].heading) {
    // With the heading at 0, its first entry at 1 and top_ at 1, the list scrolls back to 0.
    top_ = std::min(top_, row - 1);
  }
  if (row < top_) top_ = row;
  // With 10 visible rows, choosing row 12 from the top gives top_ = 3, showing 3 to 12. This test
  // comes last so that the entry wins over its heading when a single row fits.
  if (row >= top_ + visible_) top_ = row - visible_ + 1;
}

// Callers pass the result of NextEntry or RowAt unchecked, so -1 has to mean no move here.
void ChooserScreen::MoveTo(int row) {
  if (row < 0 || row == selected_) return;
  const int old_top = top_, old = selected_;
  Select(row);
  // The pointer is off the screen while rows are drawn beneath it and comes back once they are
  // done.
  HidePointer(s_);
  if (top_ != old_top) {
    DrawAll();
  } else {
    // Without a scroll two rows change: the old one loses its pressed look and marker, the new one
    // gains them.
    DrawRow(old - top_);
    DrawRow(selected_ - top_);
  }
  ShowPointer(s_);
}

int ChooserScreen::RowAt(int x, int y) const {
  // The test against kListTop must precede the division, which rounds toward zero: a y just above
  // the list would otherwise count as the first row.
  if (x < kCellLeft || x >= width_ - kCellLeft || y < chooser::kListTop) return -1;
  // y = 70 gives (70 - 24) / 20 = 2, the third row shown; with top_ at 5 that is row 7.
  const int shown = (y - chooser::kListTop) / kRowHeight;
  if (shown >= visible_) return -1;
  const int row = top_ + shown;
  if (row >= static_cast<int>(rows_.size()) || !rows_[static_cast<std::size_t>(row)].entry)
    return -1;
  return row;
}

void ChooserScreen::DrawBars() {
  const int right = width_ - 1;
  Cell(0, right, 0, kBarHeight - 1, false);
  MenuText(width_ / 2, kBarHeight / 2 - 1, Fitted(kTitle, Chars(width_ - 32), false), 0,
           s_.display.Scheme.MenuText);
  const int bottom = height_ - kBarHeight;
  Cell(0, right, bottom, height_ - 1, false);
  GfxSetColor(s_.gfx, s_.display.Scheme.BarText);
  const std::string_view hints = rows_.empty() ? std::string_view("Esc: quit") : kHints;
  Text(8, bottom + kBarHeight / 2 - 1, Fitted(hints, Chars(width_ - 40), false), -1);
  // The arrows depend on top_. MoveTo redraws everything when that changes, so they stay right
  // without being drawn for each move.
  if (top_ > 0) Text(right - 8, kBarHeight / 2 - 1, std::string(1, kMoreAbove), 1);
  if (top_ + visible_ < static_cast<int>(rows_.size()))
    Text(right - 8, bottom + kBarHeight / 2 - 1, std::string(1, kMoreBelow), 1);
}

void ChooserScreen::DrawRow(int shown) {
  // Takes a position on the screen, not an index into rows_; positions outside the list area are
  // ignored.
  if (shown < 0 || shown >= visible_) return;
  Gfx& g = s_.gfx;
  const ColorScheme& scheme = s_.display.Scheme;
  const int y = chooser::RowTop(shown);
  // What was there goes first: the row and the marker's column beside it.
  GfxSetColor(g, 0);
  GfxFillRect(g, 0, width_ - 1, y, y + kRowHeight - 1);
  const int row = top_ + shown;
  // Past the end of the list the cleared strip is all that is wanted.
  if (row >= static_cast<int>(rows_.size())) return;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  const int x0 = kCellLeft, x1 = width_ - 1 - kCellLeft;
  const int text_y = y + kRowHeight / 2 - 1;
  if (r.heading) {
    GfxSetColor(g, 15);
    // The heading may end in a folder's path, so its end is the part kept.
    Text(x0, text_y + 1, Fitted(r.heading->heading, Chars(x1 - x0), true), -1);
    return;
  }
  const bool chosen = row == selected_;
  Cell(x0, x1, y, y + kRowHeight - 1, chosen);
  const int push = chosen ? 1 : 0;  // a pressed cell's text sits lower
  // On a 640-pixel screen x0 is 16 and x1 is 623, which leaves 591 pixels or 73 characters. The
  // detail gets at most 36 of them; if it takes 20, the name has 73 - 20 - 2 = 51, the 2 being the
  // gap between them.
  const int room = Chars(x1 - x0 - 16);
  const std::string detail = Fitted(r.entry->detail, room / 2, true);
  const int name_room = room - static_cast<int>(detail.size()) - (detail.empty() ? 0 : 2);
  const int color = chosen && !scheme.MonoScheme ? 15 : scheme.MenuText;
  MenuText(x0 + 8 + push, text_y + push, Fitted(r.entry->name, name_room, false), -1, color);
  GfxSetColor(g, scheme.BarText);
  Text(x1 - 8 + push, text_y + push, detail, 1);
  if (chosen) {
    GfxSetColor(g, 15);
    Text(4, text_y, std::string(1, kMarker), -1);
  }
}

void ChooserScreen::DrawEmpty() {
  const std::string lines[] = {
      "Nothing to play in " + list_.folder,
      "(no screen list, no folder holding one, no archive,",
      "and no presentation played before).",
      "",
      "Start TALPA with a presentation: talpa FOLDER,",
      "talpa SHOW.ZIP or talpa SHOW.CFG, or open one",
      "from the file manager.",
  };
  GfxSetColor(s_.gfx, 15);
  int shown = 0;
  for (const std::string& line : lines) {
    // On a low screen the last lines are dropped, so that they do not run into the bottom bar.
    if (shown >= visible_) break;
    Text(kCellLeft, chooser::RowTop(shown++) + kRowHeight / 2,
         Fitted(line, Chars(width_ - 32), false), -1);
  }
}

// Paints over the whole screen, so the pointer must be hidden first, as Run and MoveTo do.
void ChooserScreen::DrawAll() {
  GfxSetColor(s_.gfx, 0);
  GfxFillRect(s_.gfx, 0, width_ - 1, 0, height_ - 1);
  DrawBars();
  if (rows_.empty()) {
    DrawEmpty();
    return;
  }
  for (int shown = 0; shown < visible_; ++shown) DrawRow(shown);
}

// Searches from the row after the chosen one and wraps round, so pressing a letter again goes on
// to the next match. With "Alpha" in row 1 and "Art" in row 2, repeated presses of A alternate
// between them. An empty list skips the loop and with it the division by zero in the remainder.
void ChooserScreen::JumpToLetter(uint8_t key) {
  const uint8_t want = UpperCaseByte(key);
  const int n = static_cast<int>(rows_.size());
  for (int k = 1; k <= n; ++k) {
    const int row = (std::max(selected_, 0) + k) % n;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (r.entry && !r.entry->name.empty() &&
        UpperCaseByte(static_cast<uint8_t>(r.entry->name.front())) == want) {
      MoveTo(row);
      return;
    }
  }
}

void ChooserScreen::ShowReason(const std::string& reason) {
  HidePointer(s_);
  ClearMessageLines(s_);
  s_.status.CenterMessages = true;
  for (const std::string& line : Wrapped(reason, kWrapChars)) AddMessageLine(s_, line);
  PromptKey(s_, -1, -1);
  // Input left over from the message box must not reach Run's loop as a choice.
  FlushInput(s_);
}

// Each round waits for input, moves the choice and perhaps sets play_row, then tries to play that
// row. A failed attempt shows its reason and goes round again with the choice unchanged.
bool ChooserScreen::Run(const ChooserPlay& play) {
  InputState& in = s_.input;
  PointerState& ptr = s_.pointer;
  HidePointer(s_);
  DrawAll();
  FlushInput(s_);
  for (;;) {
    ShowPointer(s_);
    // The position before the wait is kept, since mere movement also ends it and may choose
    // another row.
    const int16_t px = ptr.PointerX, py = ptr.PointerY;
    {
      // The braces end the untimed wait before the input is acted on, so drawing and playing fall
      // outside it.
      const UntimedWait untimed(s_.platform);
      do {
        PollInput(s_);
      } while (in.KeyKind == key_kind::kNone && !in.LeftClick && !in.RightClick &&
               ptr.PointerX == px && ptr.PointerY == py);
    }
    int play_row = -1;
    if (in.KeyKind == key_kind::kNormal) {
      if (in.LastKey == key::kEsc) break;
      if (in.LastKey == key::kEnter) {
        // With an empty list this is -1, which the test before playing catches.
        play_row = selected_;
      } else if (in.LastKey > ' ' && in.LastKey < 0x7F) {
        JumpToLetter(in.LastKey);
      }
    } else if (in.KeyKind == key_kind::kExtended) {
      // A page is one row less than is visible, so that one row carries over, and at least 1 so
      // that the keys still move.
      const int page = std::max(1, visible_ - 1);
      int row = -1;
      switch (in.LastKey) {
        case scan::kUp:
          row = NextEntry(selected_, -1);
          break;
        case scan::kDown:
          row = NextEntry(selected_, 1);
          break;
        case scan::kHome:
          row = NextEntry(-1, 1);
          break;
        case scan::kEnd:
          row = NextEntry(static_cast<int>(rows_.size()), -1);
          break;
        case scan::kPgUp:
          // The search goes down from the target, which is itself tested first: from row 12 with a
          // page of 9 it starts at row 3.
          row = NextEntry(std::max(selected_ - page, 0) - 1, 1);
          // If the target is the heading right above the chosen entry, the search comes back to
          // that entry; a single step up then gets past the heading.
          if (row >= selected_) row = NextEntry(selected_, -1);
          break;
        case scan::kPgDn:
          row = NextEntry(std::min(selected_ + page, static_cast<int>(rows_.size()) - 1) + 1, -1);
          // The same the other way: a page that lands on a heading can lead back up to the chosen
          // entry, and a single step down crosses it.
          if (row <= selected_) row = NextEntry(selected_, 1);
          break;
        default:
          break;
      }
      MoveTo(row);
    } else if (in.RightClick) {
      break;
    } else {
      // Movement or a left click arrives here. A click on a heading or beside the cells gives -1,
      // so it neither moves the choice nor plays.
      const int row = RowAt(ptr.PointerX, ptr.PointerY);
      MoveTo(row);
      if (in.LeftClick) play_row = row;
    }
    if (play_row < 0 || !rows_[static_cast<std::size_t>(play_row)].entry) continue;
    HidePointer(s_);
    // Flushed before playing, so that the key or click that chose the entry is not left for the
    // presentation.
    FlushInput(s_);
    const Status played = play(rows_[static_cast<std::size_t>(play_row)].entry->path);
    // Returns with the pointer still hidden and does not redraw the chooser.
    if (played) return true;
    ShowReason(ShownText(played.error().reason));
  }
  // Esc and the right button both end here.
  HidePointer(s_);
  FlushInput(s_);
  return false;
}

}  // namespace

bool RunChooser(UiSession& s, const ChooserList& list, const ChooserPlay& play) {
  ChooserScreen screen(s, list);
  const bool chosen = screen.Run(play);
  // Text leaves its own justification set, so it is put back to 0, 0 whichever way the chooser
  // ended.
  SetJustify(s, 0, 0);
  return chosen;
}

}  // namespace talpa

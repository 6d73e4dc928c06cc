#pragma once
// Where the chooser draws: a title bar, rows of menu-box cells, a bar of
// hints at the bottom. Shared by its drawing and its pointer, and by tests
// that click on its rows.

namespace talpa::chooser {

inline constexpr int kRowHeight = 20;  // a menu box item's
inline constexpr int kBarHeight = 20;
inline constexpr int kListTop = kBarHeight + 4;
inline constexpr int kCellLeft = 16;  // the marker of the chosen row stands left of it

// Rows of the list a screen of `height` pixels shows.
constexpr int VisibleRows(int height) {
  const int rows = (height - 2 * kBarHeight - 8) / kRowHeight;
  return rows < 1 ? 1 : rows;
}
// The top of shown row `row` (0 the first shown).
constexpr int RowTop(int row) {
  return kListTop + row * kRowHeight;
}

}  // namespace talpa::chooser

// Opening the menu box: placed on the screen below the status line, with the
// area under it saved as one image block.
#include "navigation/menu_box.h"

#include "display/display_modes.h"
#include "gfx/gfx.h"
#include "navigation/navigation_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

constexpr int kItemHeight = 20;
// The save-under is this much wider than the visible box.
constexpr int kSaveMargin = 8;

}  // namespace

int MenuRowBytes(int video_mode, int width_px) {
  switch (DisplayModeOf(video_mode).row_bytes) {
    case RowBytesRule::kHalf:
      return width_px / 2;
    case RowBytesRule::kEighth:
      return (width_px + 5) / 8;  // the box's save rounds up where image blocks do not
    case RowBytesRule::kQuarter:
      return width_px / 4;
    case RowBytesRule::kPixel:
      break;
  }
  return width_px;
}

void ShowMainMenu(NavigationSession& s) {
  OpenMenuBox(s, 38, 9);
  for (const std::string_view label :
       {"Help", "Back", "Next", "Move", "Res ", "Auto", "Goto", "Find", "Quit"}) {
    DrawMenuItem(s, label);
  }
  SelectMenuItem(s);
}

void OpenMenuBox(NavigationSession& s, int width, int count) {
  MenuBoxState& m = s.nav.MenuBox;
  Gfx& g = s.gfx;
  SetJustify(s, 0, 0);
  HidePointer(s);
  m.MenuWidth = static_cast<int16_t>(width + kSaveMargin);
  m.MenuHeight = static_cast<int16_t>(kItemHeight * count);

  // The order matters: the far edges first, then the near ones, so a box
  // larger than the screen keeps its top-left corner on it and below the
  // status line.
  const int max_x = GfxMaxX(g);
  const int max_y = GfxMaxY(g);
  if (m.MenuX + m.MenuWidth > max_x) m.MenuX = static_cast<int16_t>(max_x - m.MenuWidth);
  if (m.MenuY + m.MenuHeight > max_y) m.MenuY = static_cast<int16_t>(max_y - m.MenuHeight);
  if (m.MenuX < 0) m.MenuX = 0;
  if (m.MenuY < 0) m.MenuY = 0;
  if (m.MenuY < s.display.LineHeight) m.MenuY = s.display.LineHeight;

  m.MenuSaveSize = GfxImageSize(g, m.MenuWidth, m.MenuHeight);
  m.MenuSave.assign(m.MenuSaveSize > 0 ? static_cast<std::size_t>(m.MenuSaveSize) : 0, 0);
  m.MenuRowBytes = static_cast<int16_t>(MenuRowBytes(s.display.VideoMode, m.MenuWidth));
  GfxMoveTo(g, m.MenuX, m.MenuY + m.MenuHeight - 1);
  GfxGetImage(g, m.MenuSave, m.MenuRowBytes, m.MenuHeight);
  m.open = true;
  m.words =
      g.words.Inside({m.MenuX, m.MenuX + m.MenuWidth - 1, m.MenuY, m.MenuY + m.MenuHeight - 1});
  m.labels.clear();

  GfxJustify(g, -1, 0);
  GfxSetBoxDepth(g, 1, 1);
  GfxSetColor(g, 0);
  m.ItemY = m.MenuY;
  m.MenuWidth = static_cast<int16_t>(m.MenuWidth - kSaveMargin);
}

void DrawMenuItem(NavigationSession& s, std::string_view label) {
  MenuBoxState& m = s.nav.MenuBox;
  Gfx& g = s.gfx;
  const ColorScheme& scheme = s.display.Scheme;
  const int w = m.MenuWidth;
  const int x = m.MenuX;
  const int y = m.ItemY;

  GfxSetColor(g, scheme.BarBack);
  GfxFillRect(g, x, x + w - 2, y, y + kItemHeight - 1);
  GfxSetColor(g, 15);
  GfxMoveTo(g, x, y);
  GfxDrawTo(g, x + w - 1, y);
  GfxMoveTo(g, x, y);
  GfxDrawTo(g, x, y + kItemHeight - 2);
  GfxSetColor(g, 8);
  GfxMoveTo(g, x + w - 1, y);
  GfxDrawTo(g, x + w - 1, y + kItemHeight - 1);
  GfxMoveTo(g, x, y + kItemHeight - 1);
  GfxDrawTo(g, x + w - 1, y + kItemHeight - 1);

  if (!label.empty()) {
    GfxSetColor(g, scheme.ShadowColor);
    if (s.display.VideoMode == mode::kHercules) {
      // The 9-pixel character cell of this mode would not fit the box: each
      // character goes on its own at 8-pixel steps.
      for (std::size_t k = 0; k < label.size(); ++k) {
        GfxMoveTo(g, x + 4 + 8 * static_cast<int>(k), y + 9);
        GfxText(g, label.substr(k, 1), 1);
      }
    } else {
      const int n = static_cast<int>(label.size());
      if (!scheme.MonoScheme) {
        GfxMoveTo(g, x + 4, y + 10);
        GfxText(g, label, n);
      }
      GfxSetColor(g, scheme.MenuText);
      GfxMoveTo(g, x + 3, y + 9);
      GfxText(g, label, n);
    }
  }
  m.ItemY = static_cast<int16_t>(m.ItemY + kItemHeight);
  m.labels.push_back(WordsUtf8(label));
}

}  // namespace talpa

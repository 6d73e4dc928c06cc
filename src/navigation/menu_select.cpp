// The selection in the open menu box, and closing it over its save-under.
#include "gfx/gfx.h"
#include "navigation/menu_box.h"
#include "navigation/navigation_session.h"
#include "platform/input/bios_keys.h"
#include "platform/presentation/dos_case.h"
#include "ui/input.h"

namespace talpa {

namespace {

constexpr int kItemHeight = 20;
constexpr uint8_t kF1 = scan::kF1;  // also the ";" key

bool EndsSelection(const InputState& in) {
  if (in.LeftClick || in.RightClick || in.MiddleClick) return true;
  // Digits move the pointer like a keypad, so they keep the menu open.
  if (in.KeyKind == key_kind::kNormal && !(in.LastKey >= '0' && in.LastKey <= '9')) return true;
  return in.LastKey == kF1;
}

void PlacePointer(NavigationSession& s) {
  const MenuBoxState& m = s.nav.MenuBox;
  PointerState& ptr = s.pointer;
  ptr.PointerX = static_cast<int16_t>(m.MenuX + m.MenuPointerDX);
  ptr.PointerY = static_cast<int16_t>(m.MenuY + m.MenuPointerDY);
  if (ptr.PointerX > m.MenuX + m.MenuWidth || ptr.PointerX < m.MenuX ||
      ptr.PointerY > m.MenuY + m.MenuHeight || ptr.PointerY < m.MenuY) {
    ptr.PointerX = static_cast<int16_t>(m.MenuX + m.MenuWidth / 2);
    ptr.PointerY = static_cast<int16_t>(m.MenuY + m.MenuHeight / 2);
  }
  MovePointer(s);
  ShowPointer(s);
}

void CloseMenuBox(NavigationSession& s) {
  MenuBoxState& m = s.nav.MenuBox;
  Gfx& g = s.gfx;
  if (m.open) {
    GfxMoveTo(g, m.MenuX, m.MenuY + m.MenuHeight - 1);
    GfxPutImage(g, m.MenuSave, m.MenuRowBytes, m.MenuHeight);
    g.words.Restore(m.words);
  }
  m.words.clear();
  g.words.SetHighlight("");
  m.MenuSave.clear();
  m.MenuSave.shrink_to_fit();
  m.open = false;
  GfxSetColor(g, s.drawing.CurrentColor);
}

// The item under the pointer, as the record's highlight; told when it moves
// (where the box opens it is not: the screen's own words come first).
void Highlight(NavigationSession& s, bool tell) {
  const MenuBoxState& m = s.nav.MenuBox;
  const PointerState& ptr = s.pointer;
  std::string_view item;
  if (m.MenuX < ptr.PointerX && ptr.PointerX < m.MenuX + m.MenuWidth && m.MenuY <= ptr.PointerY &&
      ptr.PointerY < m.MenuY + m.MenuHeight) {
    const auto index = static_cast<std::size_t>((ptr.PointerY - m.MenuY) / kItemHeight);
    if (index < m.labels.size()) item = m.labels[index];
  }
  s.gfx.words.SetHighlight(item, tell);
}

}  // namespace

void SelectMenuItem(NavigationSession& s) {
  MenuBoxState& m = s.nav.MenuBox;
  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  s.nav.MenuChoice = menu_item::kNone;
  FlushInput(s);
  PlacePointer(s);
  {
    const UntimedWait untimed(s.platform);
    Highlight(s, false);
    do {
      PollInput(s);
      Highlight(s, true);
    } while (!EndsSelection(in));
  }
  HidePointer(s);

  // The left edge column belongs to no item; the right one, x + 37, does.
  if (in.LeftClick && m.MenuX < ptr.PointerX && ptr.PointerX < m.MenuX + m.MenuWidth &&
      m.MenuY <= ptr.PointerY && ptr.PointerY < m.MenuY + m.MenuHeight) {
    s.nav.MenuChoice = static_cast<int16_t>((ptr.PointerY - m.MenuY) / kItemHeight + 1);
  }
  if (in.RightClick) in.LastKey = 'Z';  // a key without action
  CloseMenuBox(s);
  in.LastKey = UpperCaseByte(in.LastKey);
  m.MenuPointerDX = static_cast<int16_t>(ptr.PointerX - m.MenuX);
  m.MenuPointerDY = static_cast<int16_t>(ptr.PointerY - m.MenuY);
}

}  // namespace talpa

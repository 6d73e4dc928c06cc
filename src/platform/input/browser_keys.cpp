#include "platform/input/browser_keys.h"

#include <array>
#include <utility>

#include "platform/input/bios_keys.h"

namespace talpa {
namespace {

constexpr auto Char = KeyAction::Char;
constexpr auto Ext = KeyAction::Ext;

// Named keys by `key`: the keypad's navigation keys (NumLock off) carry the
// same names as the grey ones.
constexpr std::array<std::pair<std::string_view, uint8_t>, 10> kNavigation = {{
    {"ArrowUp", scan::kUp},
    {"ArrowDown", scan::kDown},
    {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight},
    {"Home", scan::kHome},
    {"End", scan::kEnd},
    {"PageUp", scan::kPgUp},
    {"PageDown", scan::kPgDn},
    {"Insert", scan::kIns},
    {"Delete", scan::kDel},
}};

// F1..F10 as 1..10, else 0.
int FunctionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 && key[1] != '0' ? n : 0;
}

// One Unicode character in UTF-8 (what `key` holds for a typing key).
bool IsOneCharacter(std::string_view s) {
  if (s.empty()) return false;
  const auto b = static_cast<uint8_t>(s[0]);
  const std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
  return s.size() == len;
}

}  // namespace

BrowserKeyMeaning TranslateBrowserKey(const BrowserKey& k) {
  const bool alt_graph = (k.modifiers & kBrowserAltGraph) != 0;
  // AltGr reports Ctrl and Alt too on some systems: it only ever types.
  const bool alt = (k.modifiers & kBrowserAlt) != 0 && !alt_graph;
  const bool ctrl = (k.modifiers & kBrowserCtrl) != 0 && !alt_graph;
  const bool shift = (k.modifiers & kBrowserShift) != 0;
  const std::string_view key = k.key;

  if (key == "F11" || (alt && key == "Enter")) return {{KeyAction::Kind::kToggleFullscreen, 0}, {}};
  if (ctrl && key == "F5") return {{KeyAction::Kind::kScreenshot, 0}, {}};
  // The window's volume keys, by the physical key (the page keeps them from
  // the browser's zoom and source view).
  if (ctrl && !alt) {
    if (k.code == "KeyU") return {{KeyAction::Kind::kToggleMute, 0}, {}};
    if (k.code == "Minus" || k.code == "NumpadSubtract")
      return {{KeyAction::Kind::kVolumeDown, 0}, {}};
    if (k.code == "Equal" || k.code == "NumpadAdd") return {{KeyAction::Kind::kVolumeUp, 0}, {}};
  }
  if (const int n = FunctionKeyNumber(key); n > 0) {
    const auto i = static_cast<uint8_t>(n - 1);
    if (alt) return {Ext(static_cast<uint8_t>(104 + i)), {}};
    if (ctrl) return {Ext(static_cast<uint8_t>(94 + i)), {}};
    if (shift) return {Ext(static_cast<uint8_t>(84 + i)), {}};
    return {Ext(static_cast<uint8_t>(scan::kF1 + i)), {}};
  }
  if (key == "Enter") return {Char(ctrl ? 10 : key::kEnter), {}};
  if (key == "Escape") return {Char(key::kEsc), {}};
  if (key == "Backspace") return {Char(ctrl ? 127 : key::kBackspace), {}};
  if (key == "Tab") return {shift ? Ext(15) : Char(9), {}};
  for (const auto& [name, code] : kNavigation) {
    if (key == name) return {Ext(code), {}};
  }
  // Ctrl and Alt with a letter: the BIOS codes, by the physical key.
  if ((alt || ctrl) && k.code.size() == 4 && k.code.substr(0, 3) == "Key" && k.code[3] >= 'A' &&
      k.code[3] <= 'Z') {
    const int i = k.code[3] - 'A';
    if (alt) return {Ext(kLetterScan[static_cast<std::size_t>(i)]), {}};
    return {Char(static_cast<uint8_t>(1 + i)), {}};
  }
  if (alt || ctrl || (k.modifiers & kBrowserMeta) != 0) return {};
  if (IsOneCharacter(key)) return {{}, key};
  return {};
}

KeyAction DeliverBrowserKey(const BrowserKey& k, KeyboardBuffer& keyboard) {
  const BrowserKeyMeaning m = TranslateBrowserKey(k);
  switch (m.action.kind) {
    case KeyAction::Kind::kChar:
      keyboard.PushChar(m.action.code);
      return {};
    case KeyAction::Kind::kExtended:
      keyboard.PushExtended(m.action.code);
      return {};
    case KeyAction::Kind::kNone:
      if (!m.text.empty()) PushTextInput(m.text, keyboard);
      return {};
    default:
      return m.action;
  }
}

}  // namespace talpa

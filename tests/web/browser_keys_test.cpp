// Browser key presses in BIOS terms: the same codes the window gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/browser_keys.h"

namespace talpa {
namespace {

using K = KeyAction::Kind;

// Each press gets a fresh buffer, so bytes from one case cannot leak into the next. The returned
// action is ignored here; the display action test looks at it.
std::vector<uint8_t> Bytes(const BrowserKey& k) {
  KeyboardBuffer kb;
  DeliverBrowserKey(k, kb);
  return {kb.bytes.begin(), kb.bytes.end()};
}

// Plain keys give one byte, while extended ones give 0 and then a code, as Up gives 0, 72. Whole
// vectors are compared, so a surplus byte fails as surely as a missing one, and an empty vector
// asserts that the press queues nothing.
TEST(BrowserKeys, PressesGiveTheWindowsBiosBytes) {
  const struct {
    const char* what;
    // The key's value comes first, then its physical position, then the modifier bits. Both names
    // matter: Numpad7 gives 0, 71 when the value is "Home" but '7' when it is "7", and Ctrl on
    // KeyZ gives 26 even where the layout's value is "y".
    BrowserKey key;
    // Text is expected in CP437, not in the UTF-8 the key's value carries: the two bytes C3 A4
    // become the single byte 0x84.
    std::vector<uint8_t> expected;
  } cases[] = {
      {"Enter", {"Enter", "Enter", 0}, {13}},
      {"keypad Enter", {"Enter", "NumpadEnter", 0}, {13}},
      {"Ctrl+Enter", {"Enter", "Enter", kBrowserCtrl}, {10}},
      {"Esc", {"Escape", "Escape", 0}, {27}},
      {"Backspace", {"Backspace", "Backspace", 0}, {8}},
      {"Ctrl+Backspace", {"Backspace", "Backspace", kBrowserCtrl}, {127}},
      {"Tab", {"Tab", "Tab", 0}, {9}},
      {"Shift+Tab", {"Tab", "Tab", kBrowserShift}, {0, 15}},
      {"Up", {"ArrowUp", "ArrowUp", 0}, {0, 72}},
      {"Right", {"ArrowRight", "ArrowRight", 0}, {0, 77}},
      {"PgDn", {"PageDown", "PageDown", 0}, {0, 81}},
      {"Del", {"Delete", "Delete", 0}, {0, 83}},
      {"keypad 7, NumLock off", {"Home", "Numpad7", 0}, {0, 71}},
      {"keypad 7, NumLock on", {"7", "Numpad7", 0}, {'7'}},
      {"keypad 5, NumLock off: nothing", {"Clear", "Numpad5", 0}, {}},
      {"F1", {"F1", "F1", 0}, {0, 59}},
      {"F10", {"F10", "F10", 0}, {0, 68}},
      {"Shift+F1", {"F1", "F1", kBrowserShift}, {0, 84}},
      {"Ctrl+F1", {"F1", "F1", kBrowserCtrl}, {0, 94}},
      {"Alt+F10", {"F10", "F10", kBrowserAlt}, {0, 113}},
      {"F12: no PC key", {"F12", "F12", 0}, {}},
      {"a letter", {"a", "KeyA", 0}, {'a'}},
      {"a capital", {"A", "KeyA", kBrowserShift}, {'A'}},
      {"space", {" ", "Space", 0}, {' '}},
      {"a layout's letter", {"\xC3\xA4", "Quote", 0}, {0x84}},
      {"a character CP437 lacks", {"\xE2\x82\xAC", "KeyE", kBrowserAltGraph}, {}},
      {"Ctrl+A", {"a", "KeyA", kBrowserCtrl}, {1}},
      {"Ctrl+Z by the physical key", {"y", "KeyZ", kBrowserCtrl}, {26}},
      {"Alt+Q", {"q", "KeyQ", kBrowserAlt}, {0, 16}},
      {"AltGr+Q types the layout's character",
       {"@", "KeyQ", kBrowserAltGraph | kBrowserCtrl | kBrowserAlt},
       {'@'}},
      {"Ctrl with a digit: nothing", {"1", "Digit1", kBrowserCtrl}, {}},
      {"a dead key: nothing", {"Dead", "BracketLeft", 0}, {}},
      {"Shift alone: nothing", {"Shift", "ShiftLeft", kBrowserShift}, {}},
      {"Meta+C: the browser's, not the program's", {"c", "KeyC", kBrowserMeta}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(c.key), c.expected) << c.what;
}

// Some combinations ask for an action on the display or the sound instead of typing. The modifiers
// must fit exactly: Ctrl+U mutes, but with Alt added no action comes back.
TEST(BrowserKeys, DisplayActionsGoToTheCaller) {
  const struct {
    const char* what;
    BrowserKey key;
    KeyAction expected;
  } cases[] = {
      {"F11", {"F11", "F11", 0}, {K::kToggleFullscreen, 0}},
      {"Alt+Enter", {"Enter", "Enter", kBrowserAlt}, {K::kToggleFullscreen, 0}},
      {"Ctrl+F5", {"F5", "F5", kBrowserCtrl}, {K::kScreenshot, 0}},
      {"F5 is the program's", {"F5", "F5", 0}, {}},
      {"Ctrl+U mutes", {"u", "KeyU", kBrowserCtrl}, {K::kToggleMute, 0}},
      {"Ctrl+minus", {"-", "Minus", kBrowserCtrl}, {K::kVolumeDown, 0}},
      {"Ctrl+keypad minus", {"-", "NumpadSubtract", kBrowserCtrl}, {K::kVolumeDown, 0}},
      {"Ctrl+equals", {"=", "Equal", kBrowserCtrl}, {K::kVolumeUp, 0}},
      {"Ctrl+keypad plus", {"+", "NumpadAdd", kBrowserCtrl}, {K::kVolumeUp, 0}},
      {"Ctrl+Alt+U is no volume key", {"u", "KeyU", kBrowserCtrl | kBrowserAlt}, {}},
  };
  for (const auto& c : cases) {
    KeyboardBuffer kb;
    EXPECT_EQ(DeliverBrowserKey(c.key, kb), c.expected) << c.what;
    // A press that is an action must not reach the program as well, so its buffer has to stay
    // empty. Where no action is expected the buffer is left unchecked, since such a key may
    // rightly queue bytes.
    if (c.expected.kind != K::kNone) {
      EXPECT_TRUE(kb.bytes.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace talpa

// Window keys in BIOS terms.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/window_keys.h"

namespace talpa {
namespace {

using K = KeyAction::Kind;

// Characters carry their ASCII code and other PC keys their extended code, the second byte a BIOS
// read gives after a zero. Modifiers select another code: F1 is 59, with Shift 84, with Ctrl 94.
// The window's own shortcuts come before the BIOS meaning: Ctrl+A gives 1, but Ctrl+U gives the
// mute action and not 21.
TEST(WindowKeys, KeyPressesGiveBiosCodes) {
  const struct {
    const char* what;
    SDL_Scancode sc;
    // A mask of SDL modifier bits, left and right apart: left Alt with Q gives an extended code,
    // right Alt leaves the key to text input. NumLock is a bit here too and decides whether the
    // keypad moves or types.
    uint16_t mod;
    // Left as {} where the press itself must yield nothing, either because the character arrives
    // as text input or because the key has no PC code; acting on both events would enter a letter
    // twice.
    KeyAction expected;
  } cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, 0, {K::kChar, 13}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, {K::kChar, 13}},
      {"Esc", SDL_SCANCODE_ESCAPE, 0, {K::kChar, 27}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 0, {K::kChar, 8}},
      {"Tab", SDL_SCANCODE_TAB, 0, {K::kChar, 9}},
      {"Shift+Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, {K::kExtended, 15}},
      {"Up", SDL_SCANCODE_UP, 0, {K::kExtended, 72}},
      {"Down", SDL_SCANCODE_DOWN, 0, {K::kExtended, 80}},
      {"Left", SDL_SCANCODE_LEFT, 0, {K::kExtended, 75}},
      {"Right", SDL_SCANCODE_RIGHT, 0, {K::kExtended, 77}},
      {"Home", SDL_SCANCODE_HOME, 0, {K::kExtended, 71}},
      {"End", SDL_SCANCODE_END, 0, {K::kExtended, 79}},
      {"PgUp", SDL_SCANCODE_PAGEUP, 0, {K::kExtended, 73}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, 0, {K::kExtended, 81}},
      {"Ins", SDL_SCANCODE_INSERT, 0, {K::kExtended, 82}},
      {"Del", SDL_SCANCODE_DELETE, 0, {K::kExtended, 83}},
      {"F1", SDL_SCANCODE_F1, 0, {K::kExtended, 59}},
      {"F10", SDL_SCANCODE_F10, 0, {K::kExtended, 68}},
      {"Shift+F1", SDL_SCANCODE_F1, KMOD_LSHIFT, {K::kExtended, 84}},
      {"Ctrl+F1", SDL_SCANCODE_F1, KMOD_LCTRL, {K::kExtended, 94}},
      {"Alt+F10", SDL_SCANCODE_F10, KMOD_LALT, {K::kExtended, 113}},
      {"keypad 8, NumLock off", SDL_SCANCODE_KP_8, 0, {K::kExtended, 72}},
      {"keypad 7, NumLock off", SDL_SCANCODE_KP_7, 0, {K::kExtended, 71}},
      {"keypad 3, NumLock off", SDL_SCANCODE_KP_3, 0, {K::kExtended, 81}},
      {"keypad 0, NumLock off", SDL_SCANCODE_KP_0, 0, {K::kExtended, 82}},
      {"keypad point, NumLock off", SDL_SCANCODE_KP_PERIOD, 0, {K::kExtended, 83}},
      {"keypad 8, NumLock on: a digit by text input", SDL_SCANCODE_KP_8, KMOD_NUM, {}},
      {"keypad 5, NumLock off: nothing", SDL_SCANCODE_KP_5, 0, {}},
      {"a letter comes as text", SDL_SCANCODE_A, KMOD_LSHIFT, {}},
      {"space comes as text", SDL_SCANCODE_SPACE, 0, {}},
      {"Ctrl+A", SDL_SCANCODE_A, KMOD_LCTRL, {K::kChar, 1}},
      {"Ctrl+Z", SDL_SCANCODE_Z, KMOD_RCTRL, {K::kChar, 26}},
      {"Alt+Q", SDL_SCANCODE_Q, KMOD_LALT, {K::kExtended, 16}},
      {"Alt+M", SDL_SCANCODE_M, KMOD_LALT, {K::kExtended, 50}},
      {"AltGr+Q is a layout's character, as text", SDL_SCANCODE_Q, KMOD_RALT, {}},
      {"F11 toggles full screen", SDL_SCANCODE_F11, 0, {K::kToggleFullscreen, 0}},
      {"Alt+Enter toggles full screen", SDL_SCANCODE_RETURN, KMOD_LALT, {K::kToggleFullscreen, 0}},
      {"Ctrl+F5 saves a screenshot", SDL_SCANCODE_F5, KMOD_LCTRL, {K::kScreenshot, 0}},
      {"Ctrl+U toggles mute", SDL_SCANCODE_U, KMOD_LCTRL, {K::kToggleMute, 0}},
      {"Ctrl+Minus steps the volume down", SDL_SCANCODE_MINUS, KMOD_RCTRL, {K::kVolumeDown, 0}},
      {"Ctrl+keypad minus too", SDL_SCANCODE_KP_MINUS, KMOD_LCTRL, {K::kVolumeDown, 0}},
      {"Ctrl+Plus (the = key) steps it up",
       SDL_SCANCODE_EQUALS,
       KMOD_LCTRL | KMOD_LSHIFT,
       {K::kVolumeUp, 0}},
      {"Ctrl+keypad plus too", SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, {K::kVolumeUp, 0}},
      {"U alone is a letter", SDL_SCANCODE_U, KMOD_NONE, {K::kNone, 0}},
      {"F12: no PC key", SDL_SCANCODE_F12, 0, {}},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the ones after it.
  for (const auto& c : cases) EXPECT_EQ(TranslateKeyDown(c.sc, c.mod), c.expected) << c.what;
}

// Input is decoded as UTF-8 and each character looked up in code page 437: C3 A9 is U+00E9, which
// is byte 0x82 there. What has no place in the set or is malformed is dropped without losing the
// valid characters behind it.
TEST(WindowKeys, TextInputBecomesCp437) {
  const struct {
    // A hex escape runs on as long as hex digits follow; the x after some of them is not one, so
    // it stands as a character of its own.
    const char* utf8;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"aZ5!", {'a', 'Z', '5', '!'}},
      {" ~", {' ', '~'}},
      {"\xC3\xA9", {0x82}},                // é
      {"\xC3\xBC\xC3\x84", {0x81, 0x8E}},  // ü Ä
      {"\xE2\x96\x91", {0xB0}},            // light shade
      {"\xC2\xA0", {0xFF}},                // no-break space
      {"\xE2\x82\xAC", {}},                // the euro sign is not in the set
      {"\xF0\x9F\x98\x80x", {'x'}},        // neither are emoji
      {"\xC3", {}},                        // cut short
      {"\x80x", {'x'}},                    // a stray continuation byte
      {"\xC3x", {'x'}},                    // a broken sequence keeps what follows
      {"\x7F\x01", {}},                    // control characters are not typed text
  };
  for (const auto& c : cases) {
    // A new buffer for each row, so that bytes of one case cannot count towards the next.
    KeyboardBuffer kb;
    PushTextInput(c.utf8, kb);
    // Compares the whole content in order, so a surplus byte, such as a substitute for a dropped
    // character, fails as well as a missing one.
    EXPECT_EQ(std::vector<uint8_t>(kb.bytes.begin(), kb.bytes.end()), c.expected) << c.utf8;
  }
}

}  // namespace
}  // namespace talpa

#include "platform/window/window_keys.h"
#include "platform/input/bios_keys.h"

namespace talpa {
namespace {

constexpr auto Char = KeyAction::Char;
constexpr auto Ext = KeyAction::Ext;

// The keypad's navigation meaning (NumLock off), by the digit it carries.
KeyAction KeypadNavigation(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7:
      return Ext(scan::kHome);
    case SDL_SCANCODE_KP_8:
      return Ext(scan::kUp);
    case SDL_SCANCODE_KP_9:
      return Ext(scan::kPgUp);
    case SDL_SCANCODE_KP_4:
      return Ext(scan::kLeft);
    case SDL_SCANCODE_KP_6:
      return Ext(scan::kRight);
    case SDL_SCANCODE_KP_1:
      return Ext(scan::kEnd);
    case SDL_SCANCODE_KP_2:
      return Ext(scan::kDown);
    case SDL_SCANCODE_KP_3:
      return Ext(scan::kPgDn);
    case SDL_SCANCODE_KP_0:
      return Ext(scan::kIns);
    case SDL_SCANCODE_KP_PERIOD:
      return Ext(scan::kDel);
    default:
      return {};
  }
}

}  // namespace

KeyAction TranslateKeyDown(SDL_Scancode sc, uint16_t mod) {
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool numlock = (mod & KMOD_NUM) != 0;
  // Right Alt is AltGr on many layouts: its characters come as text input.
  const bool left_alt = (mod & KMOD_LALT) != 0;

  if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)))
    return {KeyAction::Kind::kToggleFullscreen, 0};
  if (ctrl && sc == SDL_SCANCODE_F5) return {KeyAction::Kind::kScreenshot, 0};
  // The volume keys of the players people know; they never reach the presentation.
  if (ctrl && !alt) {
    if (sc == SDL_SCANCODE_U) return {KeyAction::Kind::kToggleMute, 0};
    if (sc == SDL_SCANCODE_R) return {KeyAction::Kind::kToggleReadAloud, 0};
    if (sc == SDL_SCANCODE_MINUS || sc == SDL_SCANCODE_KP_MINUS)
      return {KeyAction::Kind::kVolumeDown, 0};
    if (sc == SDL_SCANCODE_EQUALS || sc == SDL_SCANCODE_KP_PLUS)
      return {KeyAction::Kind::kVolumeUp, 0};
  }

  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    const uint8_t n = static_cast<uint8_t>(sc - SDL_SCANCODE_F1);
    if (alt) return Ext(static_cast<uint8_t>(104 + n));
    if (ctrl) return Ext(static_cast<uint8_t>(94 + n));
    if (shift) return Ext(static_cast<uint8_t>(84 + n));
    return Ext(static_cast<uint8_t>(scan::kF1 + n));
  }
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Char(ctrl ? 10 : key::kEnter);  // Ctrl+Enter gives LF
    case SDL_SCANCODE_ESCAPE:
      return Char(key::kEsc);
    case SDL_SCANCODE_BACKSPACE:
      return Char(ctrl ? 127 : key::kBackspace);  // Ctrl+Backspace gives DEL
    case SDL_SCANCODE_TAB:
      return shift ? Ext(15) : Char(9);
    case SDL_SCANCODE_UP:
      return Ext(scan::kUp);
    case SDL_SCANCODE_DOWN:
      return Ext(scan::kDown);
    case SDL_SCANCODE_LEFT:
      return Ext(scan::kLeft);
    case SDL_SCANCODE_RIGHT:
      return Ext(scan::kRight);
    case SDL_SCANCODE_HOME:
      return Ext(scan::kHome);
    case SDL_SCANCODE_END:
      return Ext(scan::kEnd);
    case SDL_SCANCODE_PAGEUP:
      return Ext(scan::kPgUp);
    case SDL_SCANCODE_PAGEDOWN:
      return Ext(scan::kPgDn);
    case SDL_SCANCODE_INSERT:
      return Ext(scan::kIns);
    case SDL_SCANCODE_DELETE:
      return Ext(scan::kDel);
    default:
      break;
  }
  // NumLock on: the keypad digits arrive as text input.
  if (!numlock) {
    const KeyAction nav = KeypadNavigation(sc);
    if (nav.kind != KeyAction::Kind::kNone) return nav;
  }
  // Text input does not come with Ctrl or Alt held: the BIOS codes instead.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    const int i = sc - SDL_SCANCODE_A;
    if (left_alt) return Ext(kLetterScan[static_cast<std::size_t>(i)]);
    if (ctrl) return Char(static_cast<uint8_t>(1 + i));
  }
  return {};
}

}  // namespace talpa

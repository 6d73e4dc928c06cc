#pragma once
// Window keys in BIOS terms. Printable characters come from SDL's text input
// (so layouts and shift work); everything else from key presses.

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>

#include "platform/input_devices.h"

namespace talpa {

struct KeyAction {
  enum class Kind {
    kNone,
    kChar,
    kExtended,
    kToggleFullscreen,
    kScreenshot,
    kToggleMute,
    kVolumeDown,
    kVolumeUp
  };
  Kind kind = Kind::kNone;
  uint8_t code = 0;  // the character or the scan code
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// A key press (also a repeat). kNone for keys that arrive as text input or
// that the PC keyboard would not report.
KeyAction TranslateKeyDown(SDL_Scancode scancode, uint16_t mod);

// Text input (UTF-8) as CP437 characters; characters CP437 lacks are dropped.
void PushTextInput(std::string_view utf8, KeyboardBuffer& keyboard);

}  // namespace talpa

#pragma once
// Window keys in BIOS terms. Printable characters come from SDL's text input
// (so layouts and shift work); everything else from key presses.

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>

#include "platform/input/key_action.h"

namespace talpa {

// A key press (also a repeat). kNone for keys that arrive as text input or
// that the PC keyboard would not report.
KeyAction TranslateKeyDown(SDL_Scancode scancode, uint16_t mod);

}  // namespace talpa

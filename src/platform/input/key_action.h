#pragma once
// What a key press means to the program, whatever delivered it (the window,
// the browser): a BIOS character or extended code, or an action of the
// player's own (full screen, screenshot, volume).

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/input/input_devices.h"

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
    kVolumeUp,
    kToggleReadAloud
  };
  Kind kind = Kind::kNone;
  uint8_t code = 0;  // the character or the scan code
  friend bool operator==(const KeyAction&, const KeyAction&) = default;

  static constexpr KeyAction Char(uint8_t ch) { return {Kind::kChar, ch}; }
  static constexpr KeyAction Ext(uint8_t code) { return {Kind::kExtended, code}; }
};

// Text input (UTF-8) as CP437 characters; characters CP437 lacks are dropped.
void PushTextInput(std::string_view utf8, KeyboardBuffer& keyboard);

// The PC's scan codes of the letters, for Alt+letter (0 then the code).
inline constexpr std::array<uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                        36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                        31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace talpa

#pragma once
// The keyboard buffer and the mouse device as the BIOS and the mouse driver
// kept them. Backends and the scripted input fill them; the poll reads them.

#include <cstdint>
#include <deque>

#include "platform/input/bios_keys.h"

namespace talpa {

struct KeyboardBuffer {
  std::deque<uint8_t> bytes;  // a normal key is its character; an extended key 0 then scan code

  void PushChar(uint8_t ch) { bytes.push_back(ch); }
  void PushExtended(uint8_t scan_code) {
    bytes.push_back(0);
    bytes.push_back(scan_code);
  }
};

struct MouseDevice {
  bool present = true;  // --no-mouse: false
  int x = 0;
  int y = 0;
  uint8_t buttons = 0;  // bit 0 left, 1 right, 2 middle
  // A scripted click: exactly one mouse read sees these buttons, the next sees none.
  uint8_t one_shot_buttons = 0;
  bool has_one_shot = false;
  // Buttons pressed since the last read: a press and release that both come
  // between two reads (a tap) still show as held to one read.
  uint8_t latched_buttons = 0;
  int wheel_notches = 0;  // wheel turns since taken; positive away from the user
  int range_x = 639;      // the driver clamps to the mode's screen
  int range_y = 349;
};

struct InputDevices {
  KeyboardBuffer keyboard;
  MouseDevice mouse;
  bool close_requested = false;  // the window was closed
};

}  // namespace talpa

#pragma once
// State of the interaction services: input poll, status line,
// message boxes and text entry.

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/words/screen_words.h"
#include "platform/capped_string.h"
#include "platform/input/bios_keys.h"

namespace talpa {

struct DrawState {
  uint8_t color = 0;
  int16_t justify_x = 0;
  int16_t justify_y = 0;
  int16_t pointer_x = 0;
  int16_t pointer_y = 0;
};

struct InputState {
  uint8_t LastKey = key::kNone;
  uint8_t KeyKind = key_kind::kNone;
  bool LeftClick = false;
  bool RightClick = false;
  bool MiddleClick = false;
  DrawState SharedDrawState;
  int16_t JustifyX = 0;
  int16_t JustifyY = 0;
};

struct BoxSave {
  std::vector<uint8_t> block;
  bool saved = false;
  int width_bytes = 0;
  int height = 0;
  int16_t x = 0;
  int16_t y = 0;
  DrawState caller;               // the opener's drawing state, put back when this box closes
  std::vector<ScreenWord> words;  // the words under the box, back when it closes
};

struct StatusState {
  // Status line save-under.
  std::vector<uint8_t> StatusSave;
  bool status_saved = false;
  int status_width_bytes = 0;
  int status_height = 0;
  std::vector<ScreenWord> status_words;  // the words under the strip
  // Message boxes.
  std::array<CappedString<81>, 21> MessageLines{};  // 1..20 used
  uint8_t MessageCount = 0;
  int16_t MessageWidth = 0;
  bool CenterMessages = true;
  int16_t BoxLeft = 0, BoxTop = 0, BoxRight = 0, BoxBottom = 0;
  std::array<BoxSave, 5> BoxSaves{};  // 1..4 used
  uint8_t BoxDepth = 0;
  CappedString<80> TextBuffer;
};

}  // namespace talpa

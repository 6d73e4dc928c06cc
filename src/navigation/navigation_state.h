#pragma once
// State of navigation: the screen list, the loop, and the menu box.

#include <array>
#include <cstdint>

#include "platform/capped_string.h"

namespace talpa {

struct MenuBoxState {
  int16_t MenuX = 10;
  int16_t MenuY = 10;
  int16_t MenuPointerDX = 70;
  int16_t MenuPointerDY = 10;
  // Further fields of the menu box are added by its implementation.
};

struct NavigationState {
  std::array<CappedString<12>, 133> ScreenList{};  // 1..132 used
  uint8_t ScreenCount = 0;
  uint8_t CurrentScreen = 1;
  int16_t MenuChoice = 3;
  MenuBoxState MenuBox;
  CappedString<60> GotoScreenName{"goto"};  // the second parameter, else "goto"
};

}  // namespace talpa

#pragma once
// State of navigation: the screen list, the loop, and the menu box.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/words/screen_words.h"
#include "platform/capped_string.h"
#include "script/language.h"

namespace talpa {

struct MenuBoxState {
  int16_t MenuX = 10;
  int16_t MenuY = 10;
  int16_t MenuPointerDX = 70;
  int16_t MenuPointerDY = 10;
  // The visible size while open and during Move; while OpenMenuBox places the
  // box, MenuWidth is the 8 pixels wider save area.
  int16_t MenuWidth = 38;
  int16_t MenuHeight = 180;
  int16_t ItemY = 0;  // y of the next item cell
  // Save-under of the open box, in the kit's image format.
  std::vector<uint8_t> MenuSave;
  int32_t MenuSaveSize = 0;
  int16_t MenuRowBytes = 0;
  bool open = false;
  std::vector<ScreenWord> words;    // the words under the box, back when it closes
  std::vector<std::string> labels;  // the items drawn, top to bottom
};

// `MenuChoice`: the main menu's items top to bottom, and the values the
// commands leave behind.
namespace menu_item {
inline constexpr int16_t kNone = 0;  // the menu was left without a choice
inline constexpr int16_t kHelp = 1, kBack = 2, kNext = 3, kMove = 4, kResume = 5, kAuto = 6,
                         kGoto = 7, kFind = 8, kQuit = 9;
inline constexpr int16_t kNoReplay = 100;  // Help and Auto: the screen is not played again
}  // namespace menu_item

struct NavigationState {
  std::string start;  // --start: a screen number or a list entry's name; empty: the first
  std::array<CappedString<kListEntryChars>, kMaxScreens + 1> ScreenList{};  // 1..132 used
  uint8_t ScreenCount = 0;
  uint8_t CurrentScreen = 1;
  int16_t MenuChoice = menu_item::kNext;
  MenuBoxState MenuBox;
  CappedString<kScreenNameChars> GotoScreenName{"goto"};  // the second parameter, else "goto"
  int32_t AutoTicks = 0;  // polls of the auto demonstration's pause after each screen
  // The screen list played: it names the resume file kept in the user's
  // state folder when the presentation's own folder cannot be written.
  std::string list_file;
};

}  // namespace talpa

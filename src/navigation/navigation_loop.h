#pragma once
// The navigation loop: play the current screen, open the menu, carry out the
// choice, until Quit is confirmed.

#include <cstdint>

namespace talpa {

struct NavigationSession;

// Plays the list from `first_screen` (1 unless --start says otherwise).
void NavigationLoop(NavigationSession& s, uint8_t first_screen = 1);

// What the closed menu asks for.
enum class NavAction { kNone, kHelp, kBack, kNext, kMove, kResume, kAuto, kGoto, kFind, kQuit };

// The item chosen with the pointer when `left_click` is set, else the
// (upper-cased) key.
NavAction ChooseAction(bool left_click, int16_t menu_choice, uint8_t last_key);
// Whether the loop plays the current screen again before the menu reopens.
bool ReplaysScreen(int16_t menu_choice);
// `CurrentScreen` brought into 1..`ScreenCount` (no wrap-around).
uint8_t ClampScreen(int screen, int screen_count);

}  // namespace talpa

#pragma once
// The popup menu box: a column of bevelled buttons over a save of the screen.

#include <string_view>

namespace talpa {

struct NavigationSession;

// Opens the nine-item navigation menu and runs the selection.
void ShowMainMenu(NavigationSession& s);
// Places the box for `count` items of `width` pixels and saves what it covers.
void OpenMenuBox(NavigationSession& s, int width, int count);
// Draws the next item cell and moves on to the one below.
void DrawMenuItem(NavigationSession& s, std::string_view label);
// Runs the selection and closes the box; leaves `MenuChoice`, the click flags
// and the upper-cased `LastKey`.
void SelectMenuItem(NavigationSession& s);
// The Move command: drags the box's outline; the box is closed meanwhile.
void MoveMenuBox(NavigationSession& s);

// Bytes per row of the save-under block in `video_mode` for `width_px` pixels.
int MenuRowBytes(int video_mode, int width_px);

}  // namespace talpa

#pragma once
// The window backend (SDL2)'s helpers that its tests reach.

#include <string>

namespace talpa {

// The first free screenshot name in `dir`: talpa-0001.png, talpa-0002.png, ...
// Empty when all 9999 are taken.
std::string NextScreenshotPath(const std::string& dir, const std::string& name = "talpa");

// Where screenshots go: $XDG_PICTURES_DIR/TALPA, else the pictures folder of
// ~/.config/user-dirs.dirs, else ~/Pictures/TALPA. Empty without a home.
std::string ScreenshotFolder();

}  // namespace talpa

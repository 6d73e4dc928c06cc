#pragma once
// For --check: a screen that shows its words only as a picture.

#include <string_view>

namespace talpa {

class PresentationRoot;

// Whether the picture `name`, placed where its file places it, covers at
// least half of the screen of kit mode `mode`; false for a text mode, or a
// file that shows nothing.
bool CoversHalfTheScreen(PresentationRoot& root, std::string_view name, int mode);

}  // namespace talpa

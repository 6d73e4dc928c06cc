#pragma once
// The screen list: one screen name per line of a DOS text file.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/capped_string.h"

namespace talpa {

struct NavigationSession;

inline constexpr int kMaxScreens = 132;
using ScreenTable = std::array<CappedString<12>, kMaxScreens + 1>;  // 1..132 used

// Fills entries 1.. of `list` from the bytes of a list file and returns how
// many were read (0 to 132). Entries past the count are emptied.
uint8_t ParseScreenList(std::string_view bytes, ScreenTable& list);
// Fills `ScreenList` and `ScreenCount`; false when the file cannot be opened
// or holds no names.
bool ReadScreenList(NavigationSession& s, std::string_view file_name);

}  // namespace talpa

#pragma once
// The screen list: one screen name per line of a DOS text file.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/capped_string.h"
#include "script/language.h"

namespace talpa {

struct NavigationSession;
class PresentationRoot;

using ScreenTable = std::array<CappedString<kListEntryChars>, kMaxScreens + 1>;  // 1..132 used

// Fills entries 1.. of `list` from the bytes of a list file and returns how
// many were read (0 to 132). Entries past the count are emptied.
uint8_t ParseScreenList(std::string_view bytes, ScreenTable& list);
// As ParseScreenList, and also counts the names past the 132 that fit.
struct ScreenListReading {
  uint8_t count = 0;                           // names in `list`
  int total = 0;                               // names in the file
  std::array<int, kMaxScreens + 1> line_of{};  // the file's line of entry 1..count
};
ScreenListReading ParseWholeScreenList(std::string_view bytes, ScreenTable& list);
// As ParseWholeScreenList on the file's first 2^31 - 1 bytes, read in small
// blocks, through `root`; nothing when the file cannot be opened.
std::optional<ScreenListReading> ReadWholeScreenList(PresentationRoot& root,
                                                     std::string_view file_name, ScreenTable& list);
// The entry --start names among the first `count`: a number (clamped to the
// list, as Goto does) or an entry's name, matched without regard to case and
// also without its extension; 0 when no entry has that name.
int FindStartScreen(const ScreenTable& list, int count, std::string_view start);
// Fills `ScreenList` and `ScreenCount`; false when the file cannot be opened
// or holds no names.
bool ReadScreenList(NavigationSession& s, std::string_view file_name);

}  // namespace talpa

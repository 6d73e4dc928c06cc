#pragma once
// Text from a presentation (names, lines) on its way to a terminal: control
// bytes and bytes that are not valid UTF-8 are written as \xHH, so a file
// cannot move the cursor, retitle the window or ring the bell.

#include <string>
#include <string_view>

namespace talpa {

std::string TerminalSafe(std::string_view text);

}  // namespace talpa

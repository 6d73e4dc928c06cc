#pragma once
// Text from a presentation (names, lines) on its way to a terminal: control
// bytes and bytes that are not valid UTF-8 are written as \xHH, so a file
// cannot move the cursor, retitle the window or ring the bell.

#include <string>
#include <string_view>

namespace talpa {

std::string TerminalSafe(std::string_view text);

// "WHO: LINE" and its newline on standard error in one write, WHO and LINE as
// TerminalSafe writes them: the one way a line for the user reaches a
// terminal (PrintWarning and TellUser for the player; the tools by name), so
// that no message can forget the escape.
void WriteUserLine(std::string_view who, std::string_view line);

}  // namespace talpa

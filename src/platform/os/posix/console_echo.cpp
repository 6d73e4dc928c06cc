// Console text on a POSIX terminal: ANSI colours, raw bytes otherwise.

#include <string>

#include "platform/os/os.h"
#include "platform/output/terminal_text.h"

namespace talpa::os {
namespace {

// SGR for a text attribute: CGA colour order is blue-green-red, ANSI's red-green-blue.
std::string AnsiColour(uint8_t attr) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const int fg_code = (fg & 8 ? 90 : 30) + kAnsi[fg & 7];
  return "\x1b[" + std::to_string(fg_code) + ";" + std::to_string(40 + kAnsi[bg]) + "m";
}

}  // namespace

void EchoConsoleText(std::string_view text, uint8_t attr) {
  const bool colour = IsTerminal(stdout);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!piece.empty()) {
      // Text mode shows what a presentation prints: never raw on a terminal.
      const std::string safe = TerminalSafe(piece);
      if (colour) std::fputs(AnsiColour(attr).c_str(), stdout);
      std::fwrite(safe.data(), 1, safe.size(), stdout);
      if (colour) std::fputs("\x1b[0m", stdout);
    }
    if (nl == std::string_view::npos) break;
    std::fputc('\n', stdout);
    start = nl + 1;
  }
  std::fflush(stdout);
}

}  // namespace talpa::os

// Console text on Windows: the console's own colours (its attribute bits are
// the CGA's), CP437 shown as its characters, control bytes as \xHH; into a
// file or pipe the same bytes as on Linux.

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/os/os.h"
#include "platform/output/terminal_text.h"

namespace talpa::os {
namespace {

// A piece of one line for the console: a control byte could steer a console
// that reads escape sequences, so it is written as TerminalSafe writes it.
std::wstring ForConsole(std::string_view piece) {
  std::wstring wide;
  for (const char c : piece) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      for (const char e : TerminalSafe(std::string_view(&c, 1))) wide += static_cast<wchar_t>(e);
      continue;
    }
    wchar_t w = L'?';
    MultiByteToWideChar(437, 0, &c, 1, &w, 1);
    wide += w;
  }
  return wide;
}

void WriteToConsole(HANDLE console, std::string_view text, uint8_t attr) {
  CONSOLE_SCREEN_BUFFER_INFO before{};
  const bool restore = GetConsoleScreenBufferInfo(console, &before);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!piece.empty()) {
      // Bit 7 blinks on the adapter; as a console background it would brighten.
      SetConsoleTextAttribute(console, attr & 0x7F);
      const std::wstring wide = ForConsole(piece);
      DWORD written = 0;
      WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
      if (restore) SetConsoleTextAttribute(console, before.wAttributes);
    }
    if (nl == std::string_view::npos) break;
    DWORD written = 0;
    WriteConsoleW(console, L"\r\n", 2, &written, nullptr);
    start = nl + 1;
  }
}

}  // namespace

void EchoConsoleText(std::string_view text, uint8_t attr) {
  std::fflush(stdout);
  if (IsTerminal(stdout)) {
    WriteToConsole(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))), text, attr);
    return;
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string safe = TerminalSafe(
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    std::fwrite(safe.data(), 1, safe.size(), stdout);
    if (nl == std::string_view::npos) break;
    std::fputc('\n', stdout);
    start = nl + 1;
  }
  std::fflush(stdout);
}

}  // namespace talpa::os

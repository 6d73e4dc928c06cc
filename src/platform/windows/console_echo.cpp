// Console text on Windows: the console's own colours (its attribute bits are
// the CGA's), CP437 shown as its characters; raw bytes into a file or pipe.

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/os.h"

namespace talpa::os {
namespace {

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
      const int n =
          MultiByteToWideChar(437, 0, piece.data(), static_cast<int>(piece.size()), nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
      if (n > 0) {
        MultiByteToWideChar(437, 0, piece.data(), static_cast<int>(piece.size()), wide.data(), n);
      }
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
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace talpa::os

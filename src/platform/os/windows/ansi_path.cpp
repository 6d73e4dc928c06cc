#include "platform/os/windows/ansi_path.h"

#include <windows.h>

#include "platform/os/windows/utf16.h"

namespace talpa::os {

std::optional<std::string> AnsiForm(const std::wstring& path, std::size_t max_bytes) {
  if (path.empty()) return std::nullopt;
  const int wide = static_cast<int>(path.size());
  const bool utf8 = GetACP() == CP_UTF8;  // which takes neither flag nor default
  BOOL lossy = FALSE;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL* lost = utf8 ? nullptr : &lossy;
  const int n = WideCharToMultiByte(CP_ACP, flags, path.data(), wide, nullptr, 0, nullptr, lost);
  if (n <= 0 || lossy || static_cast<std::size_t>(n) > max_bytes) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, flags, path.data(), wide, out.data(), n, nullptr, lost);
  if (lossy) return std::nullopt;
  return out;
}

std::optional<std::string> ShortAnsiForm(const std::wstring& path, std::size_t max_bytes) {
  // A long path is only reachable with the \\?\ prefix, which the short
  // form, short enough for the ANSI calls, does without.
  const std::wstring reachable = WidePath(Narrow(path));
  const DWORD n = GetShortPathNameW(reachable.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring out(n, L'\0');
  const DWORD m = GetShortPathNameW(reachable.c_str(), out.data(), n);
  if (m == 0 || m >= n) return std::nullopt;
  out.resize(m);
  if (out.starts_with(L"\\\\?\\UNC\\")) {
    out = L"\\" + out.substr(7);
  } else if (out.starts_with(L"\\\\?\\")) {
    out = out.substr(4);
  }
  return AnsiForm(out, max_bytes);
}

}  // namespace talpa::os

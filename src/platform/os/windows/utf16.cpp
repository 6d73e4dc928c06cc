// UTF-8 and UTF-16 conversions, and paths past MAX_PATH.

#include "platform/os/windows/utf16.h"

#include <windows.h>

#include <vector>

namespace talpa::os {
namespace {

constexpr UINT kDosCodePage = 437;

}  // namespace

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  // Our own text is UTF-8; a presentation's names and command tails come from
  // DOS, in code page 437, and are seldom valid UTF-8 once they leave ASCII.
  UINT page = CP_UTF8;
  int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(),
                              static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) {
    page = kDosCodePage;
    n = MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  }
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) {
    MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  }
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                        nullptr, nullptr);
  }
  return out;
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Widen(path);
  // Short paths go as they are: relative names, `/` and device rules intact.
  constexpr std::size_t kRoomBelowMaxPath = 240;
  if (wide.size() < kRoomBelowMaxPath || wide.starts_with(L"\\\\?\\")) return wide;
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return wide;
  std::vector<wchar_t> full(n + 1);
  if (GetFullPathNameW(wide.c_str(), n + 1, full.data(), nullptr) == 0) return wide;
  std::wstring absolute(full.data());
  for (wchar_t& c : absolute) {
    if (c == L'/') c = L'\\';
  }
  if (absolute.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + absolute.substr(2);
  return L"\\\\?\\" + absolute;
}

}  // namespace talpa::os

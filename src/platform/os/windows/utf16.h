#pragma once
// UTF-8 inside the program, UTF-16 at the Windows API.

#include <string>
#include <string_view>

namespace talpa::os {

// UTF-8, or code page 437 where the bytes are not valid UTF-8.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view utf16);
// A path for the wide file API: long ones absolute with the \\?\ prefix, so
// that MAX_PATH does not cut them.
std::wstring WidePath(const std::string& path);

}  // namespace talpa::os

// A program for the tests under Wine to start: writes the arguments it got,
// one a line, to the file named by its first argument.
#include <windows.h>

#include <shellapi.h>
#include <cstdio>
#include <string>

int main() {
  int n = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!args || n < 2) return 1;
  FILE* out = _wfopen(args[1], L"wb");
  if (!out) return 1;
  for (int i = 2; i < n; ++i) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, args[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(len > 0 ? len - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, args[i], -1, utf8.data(), len, nullptr, nullptr);
    std::fprintf(out, "%s\n", utf8.c_str());
  }
  std::fclose(out);
  LocalFree(args);
  return 0;
}

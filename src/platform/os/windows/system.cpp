// Start-up, environment, clock and our own folders on Windows.

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>

#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {
namespace {

std::optional<std::string> KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::optional<std::string> out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) {
    out = Narrow(path);
  }
  CoTaskMemFree(path);
  return out;
}

bool StandardHandleUsable(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // The UTF-16 command line: argv holds it in the ANSI code page, which
  // loses every character outside it.
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < n; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

void AttachStartConsole() {
  // A window program has no console of its own: started from a console it
  // writes there, started from the desktop it writes nowhere. Streams that
  // were redirected stay where they go.
  const bool out_ok = StandardHandleUsable(STD_OUTPUT_HANDLE);
  const bool err_ok = StandardHandleUsable(STD_ERROR_HANDLE);
  if (out_ok && err_ok) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out_ok) std::freopen("CONOUT$", "w", stdout);
  if (!err_ok) std::freopen("CONOUT$", "w", stderr);
}

std::optional<std::string> GetEnv(const char* name) {
  const std::wstring wide_name = Widen(name);
  const DWORD n = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(wide_name.c_str(), value.data(), n);
  if (got == 0 || got >= n) return std::nullopt;
  value.resize(got);
  return Narrow(value);
}

std::string_view PathListSeparators() {
  return ";";  // `:` is a drive's
}

bool ProgramsWithoutExtension() {
  return false;  // a program has its extension here, as on DOS
}

std::string ScreenshotFolder() {
  const auto pictures = KnownFolder(FOLDERID_Pictures);
  return pictures ? *pictures + "\\TALPA" : std::string();
}

std::string StateFolder() {
  const auto local = KnownFolder(FOLDERID_LocalAppData);
  return local ? *local + "\\TALPA" : std::string();
}

uint32_t MsSinceLocalMidnight() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * 1000u + t.wMilliseconds;
}

}  // namespace talpa::os

// The voice data beside talpa.exe, handed to espeak-ng, which opens its files
// with the ANSI calls through a 230-byte buffer: a folder that is too long or
// has characters outside the ANSI code page is given in its short form, or,
// where the volume has no short names, as a copy under %LOCALAPPDATA%\TALPA.

#include "platform/os/speech_data.h"

#include <windows.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/os/os.h"
#include "platform/os/windows/ansi_path.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {
namespace {

namespace fs = std::filesystem;

constexpr std::wstring_view kData = L"\\espeak-ng-data";
// espeak-ng appends "/espeak-ng-data" to the folder in its 230-byte buffer.
constexpr std::size_t kMaxFolderBytes = 229 - kData.size();

std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A file that every voice needs: the folder is complete enough to try.
bool HasVoiceData(const std::wstring& folder) {
  const DWORD a =
      GetFileAttributesW(WidePath(Narrow(folder + kData.data() + L"\\phontab")).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::string> ShortForm(const std::wstring& folder) {
  auto ansi = ShortAnsiForm(folder, kMaxFolderBytes);
  // The form must reach the data through the same narrow call the
  // synthesiser makes.
  if (!ansi) return std::nullopt;
  const std::string phontab = *ansi + "\\espeak-ng-data\\phontab";
  if (GetFileAttributesA(phontab.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return ansi;
}

std::optional<std::string> Openable(const std::wstring& folder) {
  if (auto ansi = AnsiForm(folder, kMaxFolderBytes)) return ansi;
  return ShortForm(folder);
}

// What tells one copy of the data from another: phondata's size and time.
std::string Stamp(const fs::path& data) {
  std::error_code ec;
  const auto size = fs::file_size(data / L"phondata", ec);
  if (ec) return {};
  const auto time = fs::last_write_time(data / L"phondata", ec);
  if (ec) return {};
  return std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

std::string ReadStamp(const fs::path& file) {
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  char buffer[64];
  DWORD got = 0;
  const bool ok = ReadFile(h, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(h);
  return ok ? std::string(buffer, got) : std::string();
}

bool WriteStamp(const fs::path& file, const std::string& stamp) {
  const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(h, stamp.data(), static_cast<DWORD>(stamp.size()), &put, nullptr);
  CloseHandle(h);
  return ok && put == stamp.size();
}

// The wide calls themselves: std::filesystem cannot walk a \\?\ folder here.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring a = from + L"\\" + name, b = to + L"\\" + name;
    ok = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
             ? CopyTree(a, b)
             : CopyFileW(a.c_str(), b.c_str(), FALSE);
  } while (ok && FindNextFileW(find, &found));
  FindClose(find);
  return ok;
}

// A copy of the data in the state folder, made once and again when the
// program's own changes; a run that finds it being made by another uses the
// program's folder's as it is.
std::optional<std::string> Copied(const std::wstring& from) {
  const std::wstring state = Widen(StateFolder());
  if (state.empty()) return std::nullopt;
  const auto openable = Openable(state);
  if (!openable) return std::nullopt;
  const fs::path source(WidePath(Narrow(from + kData.data())));
  const fs::path target(WidePath(Narrow(state + kData.data())));
  const fs::path stamp_file = target / L"talpa-copied-from";
  const std::string stamp = Stamp(source);
  if (stamp.empty()) return std::nullopt;
  if (ReadStamp(stamp_file) == stamp) return openable;
  std::error_code ec;
  const fs::path part = target.wstring() + L"." + std::to_wstring(GetCurrentProcessId());
  fs::remove_all(part, ec);
  fs::create_directories(part.parent_path(), ec);
  if (!CopyTree(source.wstring(), part.wstring()) ||
      !WriteStamp(part / L"talpa-copied-from", stamp)) {
    fs::remove_all(part, ec);
    return std::nullopt;
  }
  fs::remove_all(target, ec);
  fs::rename(part, target, ec);
  if (ec) fs::remove_all(part, ec);
  if (ReadStamp(stamp_file) != stamp) return std::nullopt;
  return openable;
}

}  // namespace

std::optional<std::string> SpeechDataFolder() {
  const std::wstring folder = ExecutableFolder();
  if (folder.empty() || !HasVoiceData(folder)) return std::nullopt;
  if (auto openable = Openable(folder)) return openable;
  return Copied(folder);
}

}  // namespace talpa::os

// Files through the wide Windows API.

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/windows/utf16.h"

namespace talpa::os {
namespace {

// An empty path counts as missing without asking the system. INVALID_FILE_ATTRIBUTES has every bit
// set, so callers must compare with it before testing a single flag.
DWORD Attributes(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WidePath(path).c_str());
}

// CON, NUL, COM1, LPT1 ... (with any extension) are devices in every folder:
// a script naming one must not read the console or write to a port.
bool IsDeviceName(const std::string& path) {
  // The colon also ends a prefix, so "C:con" is reduced to "con".
  const std::size_t slash = path.find_last_of("/\\:");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts at the first dot, not the last: "nul.tar.gz" becomes "nul".
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$") {
    return true;
  }
  // Exactly four characters with a digit from 1 to 9, so COM0 and COM10 pass as ordinary names.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

// The handle still belongs to `file`; closing it here would pull it from under the C runtime.
HANDLE NativeHandle(std::FILE* file) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

}  // namespace

File OpenFile(const std::string& path, const char* mode) {
  // The test has to precede the open, since opening the name already reaches the device. The
  // caller gets an empty File, as it does for a failed open.
  if (IsDeviceName(path)) return File();
  return File(_wfopen(WidePath(path).c_str(), Widen(mode).c_str()));
}

bool PathExists(const std::string& path) {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  std::string pattern = dir.empty() ? "." : dir;
  if (pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found{};
  const HANDLE h = FindFirstFileExW(WidePath(pattern).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, nullptr, 0);
  // No value means the search could not start, which callers can tell from a list without names.
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

// Zero stands for a null stream and a failed query as well as for an empty file.
int64_t FileSize(std::FILE* file) {
  if (!file) return 0;
  LARGE_INTEGER size{};
  return GetFileSizeEx(NativeHandle(file), &size) ? size.QuadPart : 0;
}

bool SeekFile(std::FILE* file, int64_t offset) {
  return file && offset >= 0 && _fseeki64(file, offset, SEEK_SET) == 0;
}

std::optional<int64_t> ModifiedTimeNs(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  // 100 ns steps since 1601.
  const int64_t ticks =
      static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime);
  // Times before 1970 come out negative. One second after it is 10000000 ticks past this constant,
  // and times 100 gives 1000000000 ns.
  constexpr int64_t kTicksFrom1601To1970 = 116444736000000000;
  return (ticks - kTicksFrom1601To1970) * 100;
}

bool CanWriteFile(const std::string& path) {
  if (IsDeviceName(path)) return false;
  const std::wstring wide = WidePath(path);
  const DWORD a = GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES) {
    if (a & FILE_ATTRIBUTE_DIRECTORY) return false;
    // OPEN_EXISTING asks for write access without truncating, so the test leaves the contents
    // alone.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  const DWORD err = GetLastError();
  // Any other error, such as a missing folder, means the file could not be created either.
  if (err != ERROR_FILE_NOT_FOUND) return false;
  // A new name: the folder must take a file, which only a try tells; the try
  // is gone when its handle closes.
  const std::size_t slash = path.find_last_of("/\\");
  // Keeps the slash, so a file in the root of a drive is tried in "C:\" and not in "C:", which is
  // the drive's current folder.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string probe = dir + (dir.ends_with("/") || dir.ends_with("\\") ? "" : "\\") +
                              "~talpa" + std::to_string(GetCurrentProcessId()) + "-" +
                              std::to_string(GetTickCount64() + attempt) + ".tmp";
    const HANDLE h = CreateFileW(WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return true;
    }
    // Only a name collision is worth another number; any other failure is the folder's answer.
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  // GetConsoleMode succeeds for console handles and fails for files and pipes. A negative
  // descriptor means the stream has none, so it must be ruled out before asking for a handle.
  return stream && _fileno(stream) >= 0 && GetConsoleMode(NativeHandle(stream), &mode);
}

}  // namespace talpa::os

namespace talpa {

using os::Attributes;
using os::IsDeviceName;
using os::WidePath;

bool IsRegularFile(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && !IsDeviceName(path);
}

// Writes the bytes to a temporary file beside the target, then moves it over the old one. Until
// the move, a failure leaves the target as it was.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  for (int attempt = 0; attempt < 16 && h == INVALID_HANDLE_VALUE; ++attempt) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    temp = WidePath(path + ".~" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(counter.QuadPart % 1000000 + attempt));
    // CREATE_NEW: a fresh name, never a file that is already there.
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    DWORD written = 0;
    // WriteFile counts in 32 bits, so long data goes in pieces of at most 1 MiB; 2.5 MiB takes
    // three full writes. A write of zero bytes counts as failure, which keeps the loop from
    // running on without progress.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    ok = WriteFile(h, bytes.data(), chunk, &written, nullptr) && written > 0;
    bytes.remove_prefix(written);
  }
  // Flushed before the move, so the final name does not come to stand for data still waiting in
  // the cache.
  ok = ok && FlushFileBuffers(h);
  // CloseHandle stands first so that it runs even after a failure. The handle shares nothing, so
  // the move and the delete below need it closed.
  ok = CloseHandle(h) && ok;
  ok = ok && MoveFileExW(temp.c_str(), WidePath(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p(WidePath(path));
  std::filesystem::create_directories(p, ec);
  // create_directories returns false for a folder that already exists, so success is judged by
  // whether the folder is there afterwards.
  return std::filesystem::is_directory(p, ec);
}

std::optional<std::string> CurrentDirectory() {
  // This first call counts the terminating null, the second does not: for "C:\a" they give 5 and
  // 4. A second result of n or more means the directory changed to a longer one in between.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::nullopt;
  std::wstring here(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, here.data());
  if (got == 0 || got >= n) return std::nullopt;
  here.resize(got);
  return os::Narrow(here);
}

}  // namespace talpa

// Files through the wide Windows API.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/os/file_system.h"
#include "platform/os/folder_stamp.h"
#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {
namespace {

// An empty path counts as missing without asking the system.
DWORD Attributes(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WidePath(path).c_str());
}

// CON, NUL, COM1, LPT1 ... (with any extension) are devices in every folder:
// a script naming one must not read the console or write to a port.
bool IsDeviceName(const std::string& path) {
  // The colon ends a prefix too, so "C:NUL" is checked as "NUL".
  const std::size_t slash = path.find_last_of("/\\:");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cut at the first dot, not the last: "nul.tar.gz" leaves "nul", and "con .txt" leaves "con "
  // until the loop below drops the space.
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$") {
    return true;
  }
  // Exactly one digit from 1 to 9 makes a port here, so "COM10" is an ordinary name.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

// The handle still belongs to the stream: callers only query it and must not close it.
HANDLE NativeHandle(std::FILE* file) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string ErrorText(DWORD err) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer. IGNORE_INSERTS leaves marks such as %1 alone, since there are no arguments to fill
  // them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out =
      n > 0 && text ? Narrow(std::wstring_view(text, n)) : "error " + std::to_string(err);
  LocalFree(text);
  // System messages usually end in a full stop and a line break. Both go, so that the text can
  // stand inside a longer message.
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.'))
    out.pop_back();
  return out;
}

// A name beside `path` that is not there yet: the process and a counter.
std::wstring FreshNameBeside(const std::string& path, int attempt) {
  // The name is likely fresh but not certain to be, so callers create it with CREATE_NEW and come
  // back with the next attempt on a clash. For "a.txt" in process 42, with the counter at 7123456
  // and attempt 2, the name ends in "a.txt.~42-123458".
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return WidePath(path + ".~" + std::to_string(GetCurrentProcessId()) + "-" +
                  std::to_string(counter.QuadPart % 1000000 + attempt));
}

}  // namespace

bool IsPathSeparator(char c) {
  return c == '/' || c == '\\';
}

// Counts the leading characters that form the root: 3 for "C:\x", 12 for "\\srv\share\x", 1 for
// "\x". "C:x" gives 0, since it depends on the drive's current folder.
std::size_t RootLength(std::string_view path) {
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsPathSeparator(path[2]))
    return 3;
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    // \\server\share\: the share is the root.
    std::size_t at = 2;
    // Each pass steps over one name and the separator after it, first the server, then the share.
    // A path that ends early is all root.
    for (int names = 0; names < 2 && at < path.size(); ++names) {
      while (at < path.size() && !IsPathSeparator(path[at])) ++at;
      if (at < path.size()) ++at;
    }
    return at;
  }
  return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

bool IsAbsolutePath(std::string_view path) {
  return RootLength(path) > 0;
}

// Access 0 asks for no right to read or write the data, and BACKUP_SEMANTICS is what lets
// CreateFileW open a folder. A path that does not exist has no handle to ask, so it gives nullopt.
std::optional<std::string> CanonicalPath(const std::string& path) {
  // The handle's own final name: links and junctions followed, the case as
  // stored, 8.3 names long.
  const HANDLE h =
      CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring name(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()), 0);
  // If the buffer is too small, n is the size needed with the terminating null; on success it is
  // the length without it. The buffer must therefore stay larger than n for the check after
  // CloseHandle to accept the name.
  if (n >= name.size()) {
    name.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, name.data(), static_cast<DWORD>(name.size()), 0);
  }
  CloseHandle(h);
  if (n == 0 || n >= name.size()) return std::nullopt;
  name.resize(n);
  // Drops the prefix of the long form: "\\?\UNC\srv\share" becomes "\\srv\share", and "\\?\C:\dir"
  // becomes "C:\dir".
  if (name.starts_with(L"\\\\?\\UNC\\")) {
    name = L"\\\\" + name.substr(8);
  } else if (name.starts_with(L"\\\\?\\")) {
    name = name.substr(4);
  }
  return Narrow(name);
}

// Compares the text alone, with both slashes alike and case ignored: "C:/Games" equals "c:\games".
// Links, short names and ".." are not resolved; CanonicalPath does that.
bool SamePath(const std::string& a, const std::string& b) {
  std::wstring wa = Widen(a), wb = Widen(b);
  for (std::wstring* w : {&wa, &wb}) {
    for (wchar_t& c : *w) {
      if (c == L'\\') c = L'/';
    }
  }
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

bool IsInsideFolder(const std::string& outer, const std::string& inner) {
  // Canonical names differ only where the stored case does: compared as
  // Windows compares names.
  if (inner.size() <= outer.size()) return false;
  const std::wstring a = Widen(outer), b = Widen(inner.substr(0, outer.size()));
  if (CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                           static_cast<int>(b.size()), TRUE) != CSTR_EQUAL) {
    return false;
  }
  // An equal beginning is not enough: "C:\ab" starts with "C:\a" but is not inside it. A root such
  // as "C:\" brings its own separator, so the next character may be anything.
  return IsPathSeparator(outer.back()) || IsPathSeparator(inner[outer.size()]);
}

Result<std::string> CurrentDirectory() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring here(n, L'\0');
  const DWORD got = n == 0 ? 0 : GetCurrentDirectoryW(n, here.data());
  // The first call counts the terminating null and the second does not, so got stays below n on
  // success. It reaches n if the current folder became a longer one between the calls.
  if (got == 0 || got >= n) return Fail(ErrorText(GetLastError()));
  here.resize(got);
  return Narrow(here);
}

Status ChangeDirectory(const std::string& folder) {
  if (!SetCurrentDirectoryW(WidePath(folder).c_str())) return Fail(ErrorText(GetLastError()));
  return {};
}

File OpenFile(const std::string& path, const char* mode) {
  // A refused device name gives an empty File, just as a failed open does, so one check covers
  // both.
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

// Gives bare names in the order the system delivers them, without sorting. An empty dir means the
// current folder, and nullopt means that the search could not start.
std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  std::string pattern = dir.empty() ? "." : dir;
  if (pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found{};
  // The basic level leaves out the short names, which are not used here.
  const HANDLE h = FindFirstFileExW(WidePath(pattern).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

std::optional<FolderStamp> StampOfFolder(const std::string& dir) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidePath(dir.empty() ? "." : dir).c_str(), GetFileExInfoStandard,
                            &data)) {
    return std::nullopt;
  }
  // 100 ns steps since 1601.
  constexpr int64_t kStepsTo1970 = 116444736000000000;
  const int64_t steps = static_cast<int64_t>((uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                             data.ftLastWriteTime.dwLowDateTime);
  FolderStamp stamp;
  // One second after the start of 1970 is 10,000,000 steps past the constant, which times 100
  // makes 1,000,000,000 ns.
  stamp.modified_ns = (steps - kStepsTo1970) * 100;
  // The attribute data has no separate time of change, so both fields carry the last write.
  stamp.changed_ns = stamp.modified_ns;
  return stamp;
}

// The size is the system's: bytes still in the stream's own buffer are not counted. A null stream
// or a failed query also gives 0.
int64_t FileSize(std::FILE* file) {
  if (!file) return 0;
  LARGE_INTEGER size{};
  return GetFileSizeEx(NativeHandle(file), &size) ? size.QuadPart : 0;
}

bool SeekFile(std::FILE* file, int64_t offset) {
  return file && offset >= 0 && _fseeki64(file, offset, SEEK_SET) == 0;
}

bool CanWriteFile(const std::string& path) {
  if (IsDeviceName(path)) return false;
  const std::wstring wide = WidePath(path);
  const DWORD a = GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES) {
    if (a & FILE_ATTRIBUTE_DIRECTORY) return false;
    // OPEN_EXISTING neither creates nor truncates, so the test leaves the contents as they were.
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  // Read at once, before another call can replace it. "File not found" means that only the last
  // name is missing; a missing folder reports a different error and is refused here.
  const DWORD err = GetLastError();
  if (err != ERROR_FILE_NOT_FOUND) return false;
  // A new name: the folder must take a file, which only a try tells; the try
  // is gone when its handle closes.
  const std::size_t slash = path.find_last_of("/\\");
  // The separator is kept because "C:" without it would mean the current folder of that drive, not
  // its root.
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
    // Only a name clash is worth another attempt; other errors, such as denied access, end the
    // test.
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool CanWriteFolder(const std::string& folder) {
  // Only a try tells (attributes and ACLs, a read-only medium, a share):
  // a file that is gone when its handle closes.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The probe lies inside the folder, under a name that begins with "~talpa".
    const std::wstring probe = FreshNameBeside(folder + "\\~talpa", attempt);
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

// GetConsoleMode succeeds only on a console handle, so files, pipes and NUL answer false. The
// descriptor is negative when a program has no console and the stream leads nowhere.
bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return stream && _fileno(stream) >= 0 && GetConsoleMode(NativeHandle(stream), &mode);
}

// Only the two "not found" errors prove a name free. Any other failure, such as denied access,
// counts as taken.
bool NameTaken(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES ||
         (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND);
}

// On success the caller owns the descriptor, and closing it closes the handle beneath. Until then
// no one else can open the file, as it is created without sharing.
Result<FileBeside> CreateFileBeside(const std::string& path) {
  if (IsDeviceName(path)) return Fail(ErrorText(ERROR_INVALID_NAME));
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::wstring name = FreshNameBeside(path, attempt);
    // CREATE_NEW: a fresh name, never a file that is already there.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (const DWORD err = GetLastError(); err != ERROR_FILE_EXISTS) return Fail(ErrorText(err));
      continue;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
    // Without a descriptor the handle is still ours. It must be closed before the delete, which
    // would fail on a file open without sharing.
    if (fd < 0) {
      CloseHandle(h);
      DeleteFileW(name.c_str());
      return Fail(ErrorText(ERROR_TOO_MANY_OPEN_FILES));
    }
    return FileBeside{fd, Narrow(name.starts_with(L"\\\\?\\") ? name.substr(4) : name)};
  }
  return Fail(ErrorText(ERROR_FILE_EXISTS));
}

// An existing target is replaced, and the call returns only once the move has reached the disk.
// Copying is not allowed, so a file cannot move to another volume this way.
bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& path) {
  return DeleteFileW(WidePath(path).c_str()) != 0;
}

bool MakePrivateFolder(const std::string& path) {
  // A folder in the user's own profile is the user's alone already.
  if (!CreateDirectoryW(WidePath(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  // "Already exists" is also reported when a file has the name, so the kind is checked here.
  return IsDirectory(path);
}

int SilenceStandardError() {
  // Flushed first, so that text written earlier still goes to the old target. The returned
  // descriptor belongs to RestoreStandardError, and is negative if the copy failed.
  std::fflush(stderr);
  const int saved = _dup(_fileno(stderr));
  const int null_fd = _open("NUL", _O_WRONLY);
  // Redirected only when a saved copy exists, since otherwise nothing could bring the stream back.
  if (saved >= 0 && null_fd >= 0) _dup2(null_fd, _fileno(stderr));
  if (null_fd >= 0) _close(null_fd);
  return saved;
}

void RestoreStandardError(int saved) {
  if (saved < 0) return;
  // Text buffered during the silence must leave for NUL before the old target returns.
  std::fflush(stderr);
  _dup2(saved, _fileno(stderr));
  _close(saved);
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

// The bytes go to a new file in the same folder, which then takes the name in one move. Until that
// move the old contents stay in place, and a failure before it leaves them untouched.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, Durability durability) {
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  if (IsDeviceName(path)) return false;
  for (int attempt = 0; attempt < 16 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = os::FreshNameBeside(path, attempt);
    // CREATE_NEW: a fresh name, never a file that is already there.
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    DWORD written = 0;
    // Pieces of at most 1 MiB keep the count within a DWORD. A write that succeeds with 0 bytes
    // counts as a failure, or the loop might never end.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    ok = WriteFile(h, bytes.data(), chunk, &written, nullptr) && written > 0;
    bytes.remove_prefix(written);
  }
  const bool synced = durability == Durability::kSynced;
  // The data must be on disk before the rename; otherwise a power loss could leave the new name on
  // unwritten contents.
  ok = ok && (!synced || FlushFileBuffers(h));
  // CloseHandle stands first so that it also runs after a failure. The handle shares nothing, so
  // neither the move nor the delete below would work while it is open.
  ok = CloseHandle(h) && ok;
  ok = ok && MoveFileExW(temp.c_str(), WidePath(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | (synced ? MOVEFILE_WRITE_THROUGH : 0));
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p(WidePath(path));
  std::filesystem::create_directories(p, ec);
  // The outcome is judged by what is there afterwards, so a folder that already existed counts as
  // success.
  return std::filesystem::is_directory(p, ec);
}

}  // namespace talpa

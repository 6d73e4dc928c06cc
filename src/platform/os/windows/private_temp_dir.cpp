// The run's folder for extracted files on Windows: in the user's own temp
// folder (%TEMP% lies in the profile), held by a lock file that is opened
// for no one else and goes when its handle closes, so that a killed run's
// folder is known by the lock file having gone.
#include "platform/os/private_temp_dir.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

namespace talpa {

namespace {

constexpr std::string_view kPrefix = "talpa-extract-";
constexpr std::size_t kRandomChars = 6;
constexpr std::string_view kLockName = "lock";
// A folder younger than this may belong to a run that has made it and not
// yet locked it.
constexpr uint64_t kAbandonedAfterMs = 60'000;

bool IsStoredName(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits > 0 && digits < name.size() && name[digits] == '-';
}

bool LooksLikeOurs(std::string_view name) {
  return name.size() == kPrefix.size() + kRandomChars && name.substr(0, kPrefix.size()) == kPrefix;
}

// Removes the extracted files of a folder of ours and the folder; anything
// else stays, and so does the folder then.
void RemoveFolder(const std::string& path) {
  for (const std::string& name : os::ListDirectory(path).value_or(std::vector<std::string>())) {
    if (IsStoredName(name) || name == kLockName) os::RemoveFile(path + "\\" + name);
  }
  RemoveDirectoryW(os::WidePath(path).c_str());
}

// The lock: a file only this handle may open, deleted when it closes.
HANDLE TakeLock(const std::string& folder, DWORD disposition) {
  return CreateFileW(os::WidePath(folder + "\\" + std::string(kLockName)).c_str(),
                     GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, disposition,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

uint64_t AgeMs(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(os::WidePath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  const uint64_t made = ticks(data.ftCreationTime), at = ticks(now);
  return at > made ? (at - made) / 10'000 : 0;
}

}  // namespace

std::string TempParent() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  std::string path = n > 0 && n <= MAX_PATH ? os::Narrow(std::wstring_view(buffer, n)) : ".";
  while (path.size() > 3 && os::IsPathSeparator(path.back())) path.pop_back();
  return path;
}

std::string UserTempFolder() {
  const std::string path = TempParent() + "\\talpa";
  return os::MakePrivateFolder(path) ? path : std::string();
}

std::unique_ptr<PrivateTempDir> PrivateTempDir::Make() {
  const std::string own = UserTempFolder();
  return own.empty() ? MakeIn(TempParent(), false) : MakeIn(own, true);
}

std::unique_ptr<PrivateTempDir> PrivateTempDir::MakeIn(const std::string& parent, bool sweep) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 32; ++attempt) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    uint64_t bits = static_cast<uint64_t>(counter.QuadPart) * 6364136223846793005ull +
                    GetCurrentProcessId() * 1442695040888963407ull + static_cast<uint64_t>(attempt);
    std::string name(kPrefix);
    for (std::size_t i = 0; i < kRandomChars; ++i, bits /= 36) name += kChars[bits % 36];
    const std::string path = parent + "\\" + name;
    if (!CreateDirectoryW(os::WidePath(path).c_str(), nullptr)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return nullptr;
    }
    const HANDLE lock = TakeLock(path, CREATE_NEW);
    if (lock == INVALID_HANDLE_VALUE) {
      RemoveDirectoryW(os::WidePath(path).c_str());
      return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(lock), _O_RDONLY);
    if (fd < 0) {
      CloseHandle(lock);
      RemoveDirectoryW(os::WidePath(path).c_str());
      return nullptr;
    }
    return std::unique_ptr<PrivateTempDir>(new PrivateTempDir(path, fd, sweep));
  }
  return nullptr;
}

os::File PrivateTempDir::NewFile(const std::string& name) const {
  const HANDLE h = CreateFileW(os::WidePath(path_ + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  os::File file(_fdopen(fd, "wb"));
  if (!file) _close(fd);
  return file;
}

void PrivateTempDir::RemoveNewFile(const std::string& name) const {
  os::RemoveFile(path_ + "\\" + name);
}

PrivateTempDir::~PrivateTempDir() {
  _close(fd_);  // the lock file goes with its handle
  RemoveFolder(path_);
  if (sweep_) RemoveAbandonedTempDirs(path_.substr(0, path_.find_last_of('\\')));
}

void RemoveAbandonedTempDirs(const std::string& parent) {
  for (const std::string& name : os::ListDirectory(parent).value_or(std::vector<std::string>())) {
    if (!LooksLikeOurs(name)) continue;
    const std::string path = parent + "\\" + name;
    if (AgeMs(path) < kAbandonedAfterMs) continue;
    // A live run holds its lock file open for no one else; a lock file that
    // can be made anew, or opened, has no run behind it.
    HANDLE lock = TakeLock(path, OPEN_ALWAYS);
    if (lock == INVALID_HANDLE_VALUE) continue;
    CloseHandle(lock);
    RemoveFolder(path);
  }
}

}  // namespace talpa

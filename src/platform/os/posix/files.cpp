// Files and paths on a POSIX system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/os/file_system.h"
#include "platform/os/folder_stamp.h"
#include "platform/os/os.h"

namespace talpa::os {

namespace {

// write may take fewer bytes than it is given, so the view shrinks from the front until nothing is
// left: of 10 bytes with 4 taken, the next call offers 6. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too; retrying it could loop forever.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool IsPathSeparator(char c) {
  return c == '/';
}

bool IsAbsolutePath(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

// "/a" and "\a" give 1, "a" and "" give 0.
std::size_t RootLength(std::string_view path) {
  // A DOS name's leading backslash is the root as well.
  return !path.empty() && (path.front() == '/' || path.front() == '\\') ? 1 : 0;
}

// realpath allocates the result with malloc, hence the free deleter. A path that does not resolve,
// such as one with a missing part, gives nullopt.
std::optional<std::string> CanonicalPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

bool SamePath(const std::string& a, const std::string& b) {
  return a == b;
}

// Compares text only, so both paths should already be in canonical form and `outer` without a
// trailing slash. "/a" holds "/a/b" but neither "/ab" nor itself; for "/" the separator is already
// the last character of `outer`.
bool IsInsideFolder(const std::string& outer, const std::string& inner) {
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         (outer == "/" || inner[outer.size()] == '/');
}

Result<std::string> CurrentDirectory() {
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) return Fail(std::strerror(errno));
  return std::string(cwd.get());
}

Status ChangeDirectory(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) return Fail(std::strerror(errno));
  return {};
}

File OpenFile(const std::string& path, const char* mode) {
  return File(std::fopen(path.c_str(), mode));
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the link itself, so a dangling link still takes its name. An error other than
// ENOENT also counts as taken, since it does not prove that the name is free.
bool NameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view entry = e->d_name;
    if (entry != "." && entry != "..") names.emplace_back(entry);
  }
  return names;
}

std::optional<FolderStamp> StampOfFolder(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return std::nullopt;
  constexpr int64_t kNsPerSecond = 1000000000;
  FolderStamp stamp;
  // Widened before the multiplication, so that a narrow time_t cannot overflow: 2 s and 5 ns give
  // 2000000005.
  stamp.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec;
  stamp.changed_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * kNsPerSecond + st.st_ctim.tv_nsec;
  // The device number goes to the upper half and the inode is mixed in: device 1, inode 5 give
  // 0x100000005.
  stamp.identity = (static_cast<uint64_t>(st.st_dev) << 32) ^ static_cast<uint64_t>(st.st_ino);
  return stamp;
}

int64_t FileSize(std::FILE* file) {
  struct stat st {};
  if (!file || ::fstat(fileno(file), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool SeekFile(std::FILE* file, int64_t offset) {
  return file && offset >= 0 && ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool CanWriteFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return !S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
  // Only a missing file leads on to the folder test below; any other error already means no.
  if (errno != ENOENT) return false;
  const std::size_t slash = path.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/", "/x/a.txt" gives "/x". Creating a name needs both write
  // and search permission on that folder.
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool CanWriteFolder(const std::string& folder) {
  // Read-only media and folders of another user say so here; root passes
  // the modes but not a read-only mount.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsTerminal(std::FILE* stream) {
  return stream && ::isatty(fileno(stream)) == 1;
}

// On success the caller owns both the open descriptor and the file. Being in the same folder as
// `path`, the file can later be renamed over it without crossing file systems.
Result<FileBeside> CreateFileBeside(const std::string& path) {
  FileBeside file{-1, path + ".XXXXXX"};
  // mkstemp overwrites the X's in place, so file.path then holds the real name.
  file.fd = ::mkstemp(file.path.data());
  if (file.fd < 0) return Fail(std::strerror(errno));
  ::fchmod(file.fd, 0644);
  return file;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  // EEXIST is let through; IsDirectory then tells a folder from a file that has the name.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsDirectory(path);
}

// Returns a duplicate of the old stream, to be handed to RestoreStandardError, which closes it.
// With -1 nothing was redirected, and restoring does nothing.
int SilenceStandardError() {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
  if (null_fd >= 0) ::close(null_fd);
  return saved;
}

void RestoreStandardError(int saved) {
  if (saved < 0) return;
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
}

}  // namespace talpa::os

namespace talpa {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The bytes go to a temporary file first and the rename comes last, so a reader of `path` finds
// either the old content or the whole new one. Any durability but kQuick also needs fsync to
// succeed before the rename.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, Durability durability) {
  const Result<os::FileBeside> temp = os::CreateFileBeside(path);
  if (!temp) return false;
  const bool written =
      os::WriteAll(temp->fd, bytes) && (durability == Durability::kQuick || ::fsync(temp->fd) == 0);
  // Kept apart from the test below, so that the descriptor is closed even after a failed write.
  const bool closed = ::close(temp->fd) == 0;
  if (!written || !closed || std::rename(temp->path.c_str(), path.c_str()) != 0) {
    std::remove(temp->path.c_str());
    return false;
  }
  return true;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The result comes from this check, as create_directories also returns false when the folder
  // already exists.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace talpa

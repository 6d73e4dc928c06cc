// Files on a POSIX system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/file_system.h"
#include "platform/os.h"

namespace talpa::os {

// Wraps the POSIX file calls so that a failure comes back as a null, false, zero or empty optional
// rather than an exception. Queries go through stat, which follows symbolic links, so a link
// counts as what it points to. Whole-file replacement builds on the write loop in the unnamed
// namespace, which is why that helper sits ahead of the second namespace block.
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

std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  // The deleter closes the directory on both the normal return and an exception from the vector.
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view entry = e->d_name;
    if (entry != "." && entry != "..") names.emplace_back(entry);
  }
  return names;
}

int64_t FileSize(std::FILE* file) {
  struct stat st {};
  if (!file || ::fstat(fileno(file), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool SeekFile(std::FILE* file, int64_t offset) {
  return file && offset >= 0 && ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::optional<int64_t> ModifiedTimeNs(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool CanWriteFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return !S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
  // Only a missing name goes on to the directory test; a missing parent also gives ENOENT, and
  // access then fails on it.
  if (errno != ENOENT) return false;
  const std::size_t slash = path.rfind('/');
  // "out/a.png" gives "out", "/a.png" gives "/", and "a.png" gives ".".
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

namespace {

// write may take fewer bytes than asked, so the view shrinks until it is empty; an interrupted
// call is retried.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
  return stream && ::isatty(fileno(stream)) == 1;
}

}  // namespace talpa::os

namespace talpa {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The temporary file lies beside the target because rename cannot cross file systems. Data is
// synced before the rename, so the new name never precedes its contents; a failure after creation
// removes the temporary file.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  const bool written = os::WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Judged by the outcome, so a directory that already existed counts as success.
  return std::filesystem::is_directory(path, ec);
}

std::optional<std::string> CurrentDirectory() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return std::nullopt;
  return here.string();
}

}  // namespace talpa

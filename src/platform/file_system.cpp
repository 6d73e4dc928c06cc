/*
 * Reads and writes whole files and answers small questions about paths, reporting failure through
 * return values. Writing either goes straight to the target or through a temporary file that is
 * renamed over it.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace talpa {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool WriteAll(int fd, std::string_view bytes) {
  // write may take fewer bytes than offered, so the loop goes on with the rest; a result of 0
  // counts as failure, or the loop might never end.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t cap) {
  if (!IsRegularFile(path)) return std::nullopt;
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) return std::nullopt;
  std::string bytes;
  std::array<char, 65536> chunk{};
  while (bytes.size() < cap) {
    // A longer file comes back cut to cap, not as a failure: with cap 100000 the loop asks for
    // 65536 bytes, then 34464.
    const std::size_t want = std::min(chunk.size(), cap - bytes.size());
    const std::size_t got = std::fread(chunk.data(), 1, want, f.get());
    bytes.append(chunk.data(), got);
    if (got < want) break;
  }
  if (std::ferror(f.get()) != 0) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  FilePtr f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
  // fclose flushes what stdio still holds, so its result counts too; release keeps the deleter
  // from closing the file twice.
  return std::fclose(f.release()) == 0 && written;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  // Beside the target, so that the rename stays within one file system.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  // Synced before the rename, so that the target's name does not pass to data still waiting to be
  // written.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories also returns false for a directory that already exists, so the outcome is
  // checked instead.
  return std::filesystem::is_directory(path, ec);
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace talpa

#include "platform/os/bulk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define TALPA_MAP_FILES 1
#include <sys/mman.h>
#include <sys/vfs.h>
#endif

namespace talpa {

bool BulkFile::OpenPath(const std::string& path) {
  Close();
  // Non-blocking, so that a FIFO given as a text file does not hang the open;
  // it has no effect on the regular files that are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The file is read once, front to back: the kernel may read ahead further.
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void BulkFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

std::size_t BulkFile::Read(uint8_t* out, std::size_t n) {
  std::size_t got = 0;
  while (fd_ >= 0 && got < n) {
    const ssize_t r = ::read(fd_, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

std::size_t BulkFile::ReadAt(uint8_t* out, std::size_t n, uint64_t offset) {
  std::size_t got = 0;
  while (fd_ >= 0 && got < n) {
    const ssize_t r = ::pread(fd_, out + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

#if defined(TALPA_MAP_FILES)

namespace {

// Below this a read costs no more than setting up a mapping.
constexpr uint64_t kMapBytes = 128 * 1024;

// File systems on fixed disks or in memory. On a removable disc or stick, or
// over a network, a read error or another machine's change is likelier, and
// that kills a process reading a mapping where read() merely fails.
bool MappingIsSafe(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<uint64_t>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0xCA451A4E:  // bcachefs
    case 0x2FC12FC1:  // zfs
    case 0x01021994:  // tmpfs
    case 0x794C7630:  // overlayfs
      return true;
    default:
      return false;
  }
}

}  // namespace

MappedFile BulkFile::Map() const {
  // A 32-bit address space holds no file of GBs.
  if (fd_ < 0 || sizeof(void*) < 8 || size_ < kMapBytes || !MappingIsSafe(fd_)) return {};
  const auto size = static_cast<std::size_t>(size_);
  void* at = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
  if (at == MAP_FAILED) return {};
  ::madvise(at, size, MADV_SEQUENTIAL);
  return MappedFile(static_cast<const uint8_t*>(at), size);
}

void MappedFile::Unmap() {
  if (bytes_) ::munmap(const_cast<uint8_t*>(bytes_), size_);
  bytes_ = nullptr;
  size_ = 0;
}

#else

MappedFile BulkFile::Map() const {
  return {};
}

void MappedFile::Unmap() {}

#endif

bool BulkFile::StillHolds(uint64_t bytes) const {
  struct stat st {};
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) >= bytes;
}

}  // namespace talpa

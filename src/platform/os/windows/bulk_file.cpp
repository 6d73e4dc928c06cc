#include "platform/os/bulk_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "platform/os/file_system.h"
#include "platform/os/windows/utf16.h"

namespace talpa {

bool BulkFile::OpenPath(const std::string& path) {
  Close();
  // A device name (CON, NUL, ...) is no regular file and is never opened.
  if (!IsRegularFile(path)) return false;
  // Sequential: the system may read ahead further.
  const int fd = _wopen(os::WidePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_SEQUENTIAL);
  if (fd < 0) return false;
  struct _stat64 st {};
  if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    _close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void BulkFile::Close() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  size_ = 0;
}

std::size_t BulkFile::Read(uint8_t* out, std::size_t n) {
  std::size_t got = 0;
  while (fd_ >= 0 && got < n) {
    const auto want = static_cast<unsigned>(std::min<std::size_t>(n - got, INT_MAX));
    const int r = _read(fd_, out + got, want);
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

std::size_t BulkFile::ReadAt(uint8_t* out, std::size_t n, uint64_t offset) {
  if (fd_ < 0) return 0;
  // As pread: the position Read goes on from stays where it was.
  const int64_t before = _telli64(fd_);
  std::size_t got = 0;
  if (before >= 0 && _lseeki64(fd_, static_cast<int64_t>(offset), SEEK_SET) >= 0)
    got = Read(out, n);
  if (before >= 0) _lseeki64(fd_, before, SEEK_SET);
  return got;
}

// Reading only: Find's parts are read with the system's own read-ahead.
MappedFile BulkFile::Map() const {
  return {};
}

void MappedFile::Unmap() {}

bool BulkFile::StillHolds(uint64_t bytes) const {
  struct _stat64 st {};
  return fd_ >= 0 && _fstat64(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) >= bytes;
}

}  // namespace talpa

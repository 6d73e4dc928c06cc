#pragma once
// A file read front to back in large pieces, straight into the caller's
// buffer: no stdio buffer in between and one system call per piece.

#include <cstddef>
#include <cstdint>
#include <string>

namespace talpa {

class BulkFile {
 public:
  BulkFile() = default;
  BulkFile(const BulkFile&) = delete;
  BulkFile& operator=(const BulkFile&) = delete;
  ~BulkFile() { Close(); }

  // Opens a host path (a DOS name is resolved through the presentation's
  // root first); false when it is not a regular file that can be read.
  bool OpenPath(const std::string& path);
  void Close();
  // Reads up to `n` bytes; fewer only at the end of the file or on an error
  // (0 then).
  std::size_t Read(uint8_t* out, std::size_t n);
  // The same from `offset` on (threads that share a file read their parts
  // each through a BulkFile of its own).
  std::size_t ReadAt(uint8_t* out, std::size_t n, uint64_t offset);
  // The size the file had when it was opened.
  uint64_t Size() const { return size_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace talpa

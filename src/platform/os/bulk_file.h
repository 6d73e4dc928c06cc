#pragma once
// A file read front to back in large pieces, straight into the caller's
// buffer: no stdio buffer in between and one system call per piece. Or,
// where that is safe and cheaper, mapped: searched where its bytes lie.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace talpa {

// A file's bytes mapped read-only, unmapped when it goes (empty: not mapped).
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept
      : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  MappedFile& operator=(MappedFile&& other) noexcept {
    if (this != &other) {
      Unmap();
      bytes_ = std::exchange(other.bytes_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { Unmap(); }

  bool empty() const { return size_ == 0; }
  const uint8_t* data() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  friend class BulkFile;
  MappedFile(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  void Unmap();
  const uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
};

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
  // The whole file (its size when opened) mapped, with the kernel told it is
  // read front to back; empty where reading is the better way: a small file,
  // the browser, Windows, or a file system whose files may vanish under the
  // mapping (removable, network). Touching a page the file no longer holds
  // kills the process, so a reader of the mapping asks StillHolds first.
  MappedFile Map() const;
  // Whether the file still holds its first `bytes` bytes (it may have been
  // cut since it was opened). A file cut between this answer and the reading
  // still kills the process: no file a run reads from is cut, only one
  // another program rewrites in place at that moment.
  bool StillHolds(uint64_t bytes) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace talpa

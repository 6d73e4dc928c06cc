#pragma once
// A file that is still being written while it is read: an archive's entry
// extracted in the background, ahead of a reader that pages through it.

#include <cstdint>
#include <memory>
#include <string>

namespace talpa {

class GrowingFile {
 public:
  virtual ~GrowingFile() = default;
  // Waits until the file holds `bytes` bytes or its writing has ended (done,
  // failed or stopped); the bytes it holds then. Bytes once written never change.
  virtual uint64_t WaitFor(uint64_t bytes) = 0;
};

// Where to read a file, and whether it is whole yet.
struct FileToRead {
  std::string path;
  std::shared_ptr<GrowingFile> growing;  // null: the file is whole
  int64_t size = -1;                     // while it grows: its size when whole (-1 unknown)
};

}  // namespace talpa

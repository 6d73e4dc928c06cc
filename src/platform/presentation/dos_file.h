#pragma once
// A file opened by its DOS name, read as bytes (the script reader, the Live
// Text viewer and the word search read through it).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/os.h"
#include "platform/presentation/growing_file.h"

namespace talpa {

struct Platform;
class PresentationRoot;

class DosFile {
 public:
  // Opens for reading through the platform's root; false (and closed) when
  // the name cannot be opened as a regular file.
  bool Open(Platform& p, std::string_view dos_name);
  // The same through a presentation root, for readers that have no platform
  // (--check, the tools).
  bool Open(PresentationRoot& root, std::string_view dos_name);
  // As Open, for a reader that pages through a large file (the Live Text
  // viewer): an archive's entry opens while it is still being extracted, and
  // a read waits for the bytes it wants.
  bool OpenAhead(Platform& p, std::string_view dos_name);
  bool OpenAhead(PresentationRoot& root, std::string_view dos_name);
  // A host path found already (the resume file in the state folder).
  bool OpenPath(const std::string& path);
  void Close() {
    file_.reset();
    read_ahead_.reset();
    growing_.reset();
  }
  bool IsOpen() const { return file_ != nullptr; }
  // Size in bytes at the time of the call; 0 when closed.
  int64_t Size() const;
  bool Seek(int64_t offset);
  // Reads ahead `bytes` at a time behind small reads (call right after Open).
  void SetReadAhead(std::size_t bytes);
  // Reads up to `n` bytes; returns how many were read (0 at the end or on error).
  std::size_t Read(uint8_t* out, std::size_t n);

 private:
  // The stream's buffer: given by us, as the C library ignores the size of
  // one it would allocate itself. Outlives the stream.
  std::unique_ptr<char[]> read_ahead_;
  os::File file_;
  // While the file is still being written: how far, its size when whole,
  // and where we read.
  std::shared_ptr<GrowingFile> growing_;
  int64_t whole_size_ = 0;
  uint64_t at_ = 0;
};

}  // namespace talpa

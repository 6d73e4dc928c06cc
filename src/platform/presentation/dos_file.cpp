/*
 * Reads a file found by its DOS name, including one that is still being written. Every way to open
 * goes through OpenPath; OpenAhead then also keeps the GrowingFile, and while that is held Read
 * waits for its bytes and tracks the position in `at_`, where otherwise it goes straight to the C
 * stream.
 */
#include "platform/presentation/dos_file.h"

#include <algorithm>
#include <optional>

#include "platform/os/file_system.h"
#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {

bool DosFile::Open(Platform& p, std::string_view dos_name) {
  return Open(*p.root, dos_name);
}

bool DosFile::Open(PresentationRoot& root, std::string_view dos_name) {
  Close();
  const auto path = root.PathToRead(dos_name);
  return path && OpenPath(*path);
}

bool DosFile::OpenAhead(Platform& p, std::string_view dos_name) {
  return OpenAhead(*p.root, dos_name);
}

bool DosFile::OpenAhead(PresentationRoot& root, std::string_view dos_name) {
  Close();
  std::optional<FileToRead> found = root.PathToReadAhead(dos_name);
  if (!found) return false;
  if (!OpenPath(found->path)) {
    // A system that keeps a file being written from its readers (Windows)
    // lets it be read once whole.
    if (!found->growing) return false;
    found->growing->WaitFor(UINT64_MAX);
    return OpenPath(found->path);
  }
  // Set after OpenPath, whose Close would drop it again. When it is null, reads go as after Open.
  growing_ = std::move(found->growing);
  whole_size_ = found->size;
  at_ = 0;
  return true;
}

bool DosFile::OpenPath(const std::string& path) {
  Close();
  if (!IsRegularFile(path)) return false;
  file_ = os::OpenFile(path, "rb");
  return file_ != nullptr;
}

int64_t DosFile::Size() const {
  if (growing_ && file_) return whole_size_;
  return os::FileSize(file_.get());
}

bool DosFile::Seek(int64_t offset) {
  if (!os::SeekFile(file_.get(), offset)) return false;
  if (growing_) at_ = static_cast<uint64_t>(offset);
  return true;
}

void DosFile::SetReadAhead(std::size_t bytes) {
  if (!file_ || bytes == 0) return;
  auto buffer = std::make_unique<char[]>(bytes);
  // Kept only if the stream took it; the stream uses this memory until it is closed.
  if (std::setvbuf(file_.get(), buffer.get(), _IOFBF, bytes) == 0) read_ahead_ = std::move(buffer);
}

std::size_t DosFile::Read(uint8_t* out, std::size_t n) {
  if (!file_ || n == 0) return 0;
  if (!growing_) return std::fread(out, 1, n, file_.get());
  const uint64_t have = growing_->WaitFor(at_ + n);
  if (have <= at_) return 0;
  // The end seen before the bytes arrived is no end.
  std::clearerr(file_.get());
  // Never asks past what is written: at 1000, wanting 512 with 1200 bytes there, it asks for 200.
  const std::size_t got =
      std::fread(out, 1, static_cast<std::size_t>(std::min<uint64_t>(n, have - at_)), file_.get());
  at_ += got;
  return got;
}

}  // namespace talpa

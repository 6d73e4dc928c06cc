#include "platform/presentation/dos_file.h"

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

bool DosFile::OpenPath(const std::string& path) {
  Close();
  if (!IsRegularFile(path)) return false;
  file_ = os::OpenFile(path, "rb");
  return file_ != nullptr;
}

int64_t DosFile::Size() const {
  return os::FileSize(file_.get());
}

bool DosFile::Seek(int64_t offset) {
  return os::SeekFile(file_.get(), offset);
}

void DosFile::SetReadAhead(std::size_t bytes) {
  if (!file_ || bytes == 0) return;
  auto buffer = std::make_unique<char[]>(bytes);
  if (std::setvbuf(file_.get(), buffer.get(), _IOFBF, bytes) == 0) read_ahead_ = std::move(buffer);
}

std::size_t DosFile::Read(uint8_t* out, std::size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fread(out, 1, n, file_.get());
}

}  // namespace talpa

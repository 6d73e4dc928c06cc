/*
 * Opens a file by its DOS name for binary reading and serves its size, position and bytes from one
 * stdio stream. The Open overloads differ in how the name becomes a host path, and each calls
 * Close before it looks. With no file open, Size and Read give 0 and Seek gives false.
 */
#include "platform/dos_file.h"

#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/presentation_root.h"

namespace talpa {

namespace {

// fopen can succeed on a directory opened for reading, so the type is checked before it.
bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool DosFile::Open(Platform& p, std::string_view dos_name) {
  Close();
  const auto path = PathToRead(p, dos_name);
  if (!path || !IsRegular(*path)) return false;
  file_.reset(std::fopen(path->c_str(), "rb"));
  return file_ != nullptr;
}

bool DosFile::Open(std::string_view dos_name) {
  Close();
  const std::string path = ResolveDosPath(dos_name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  file_.reset(std::fopen(path.c_str(), "rb"));
  return file_ != nullptr;
}

bool DosFile::Open(PresentationRoot* root, std::string_view dos_name) {
  if (!root) return Open(dos_name);
  Close();
  const auto path = root->PathToRead(dos_name);
  if (!path || !IsRegular(*path)) return false;
  file_.reset(std::fopen(path->c_str(), "rb"));
  return file_ != nullptr;
}

int64_t DosFile::Size() const {
  if (!file_) return 0;
  struct stat st {};
  if (::fstat(fileno(file_.get()), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

bool DosFile::Seek(int64_t offset) {
  if (!file_ || offset < 0) return false;
  return ::fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
}

void DosFile::SetReadAhead(std::size_t bytes) {
  if (!file_ || bytes == 0) return;
  auto buffer = std::make_unique<char[]>(bytes);
  // The stream uses this buffer until it is closed, so a member keeps it alive; setvbuf must come
  // before the first read.
  if (std::setvbuf(file_.get(), buffer.get(), _IOFBF, bytes) == 0) read_ahead_ = std::move(buffer);
}

std::size_t DosFile::Read(uint8_t* out, std::size_t n) {
  if (!file_ || n == 0) return 0;
  // A count below n means the end of the file or an error alike.
  return std::fread(out, 1, n, file_.get());
}

}  // namespace talpa

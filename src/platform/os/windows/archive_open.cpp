#include <archive.h>

#include "platform/os/os.h"
#include "platform/os/windows/utf16.h"

namespace talpa::os {

int OpenArchiveFile(archive* reader, const std::string& path, std::size_t block_bytes) {
  // The wide name: the narrow one would go through the ANSI code page.
  return archive_read_open_filename_w(reader, WidePath(path).c_str(), block_bytes);
}

}  // namespace talpa::os

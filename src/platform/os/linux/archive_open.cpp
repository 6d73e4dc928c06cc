/*
 * Opens an archive through libarchive, passing the path's bytes unchanged and returning its
 * status.
 */
#include <archive.h>

#include "platform/os/os.h"

namespace talpa::os {

int OpenArchiveFile(archive* reader, const std::string& path, std::size_t block_bytes) {
  return archive_read_open_filename(reader, path.c_str(), block_bytes);
}

}  // namespace talpa::os

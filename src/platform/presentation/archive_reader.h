#pragma once
// A libarchive reader over an archive source, limited to the formats and
// filters that decode in-process: nothing that reads other host files or
// starts an outside decompressor.

#include <memory>
#include <string>

#include "base/result.h"
#include "platform/presentation/archive_index.h"

// libarchive's reader, by name only: the headers above the readers need not
// have the library (the browser build has none).
struct archive;

namespace talpa {

struct ArchiveReaderCloser {
  void operator()(archive* a) const;
};
using ArchiveReader = std::unique_ptr<archive, ArchiveReaderCloser>;

// An open reader positioned before the first header, or the library's reason
// why the source is no archive we read.
Result<ArchiveReader> OpenArchiveReader(const ArchiveSource& source);

}  // namespace talpa

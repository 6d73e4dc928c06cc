#pragma once
// Extracts an archive's entries one at a time, when the run first opens
// them, into a private temporary folder; random access and constant memory
// then come from the host file system. A large text the viewer pages through
// is extracted in the background instead, just ahead of its reader.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "base/result.h"
#include "platform/os/private_temp_dir.h"
#include "platform/presentation/archive_index.h"
#include "platform/presentation/archive_limits.h"
#include "platform/presentation/archive_reader.h"
#include "platform/presentation/growing_file.h"

namespace talpa {

class ArchiveExtractor {
 public:
  // `label` names the archive in the one line said when the cap is reached.
  ArchiveExtractor(ArchiveSource source, std::string label, uint64_t cap_bytes);
  // Stops an extraction still going on in the background.
  ~ArchiveExtractor();
  ArchiveExtractor(const ArchiveExtractor&) = delete;
  ArchiveExtractor& operator=(const ArchiveExtractor&) = delete;

  // The host path holding the entry's bytes, or why the entry cannot be read
  // (damaged, not a plain file, over the cap, no room). `name` is the entry's
  // name for the cap's message.
  Result<std::string> Extract(const ArchiveEntry& entry, const std::string& name);
  // As Extract, but only the first block is copied here: the rest follows in
  // the background, a little ahead of what the file's readers ask for, and
  // the file grows while it is read (an entry of unknown size is extracted
  // whole first). The next call of any kind lets the copy run to its end and
  // waits for it.
  Result<FileToRead> ExtractAhead(const ArchiveEntry& entry, const std::string& name);

  // Counts an extraction in the background once it has ended (waits for it).
  uint64_t ExtractedBytes();
  // The private folder, once something was extracted; "" before.
  std::string FolderPath() const { return dir_ ? dir_->path() : std::string(); }

 private:
  struct Background;
  class Progress;
  Status SeekTo(uint32_t ordinal);
  Result<std::string> CopyData(const ArchiveEntry& entry, const std::string& name);
  // Copies a block of the entry the reader stands at into `file`, counting
  // into `written`: false at its end.
  Result<bool> CopyBlock(const std::string& name, std::FILE* file, uint64_t& written,
                         Background* background, std::size_t bytes = SIZE_MAX);
  // The rest of it, and whether it was whole.
  Status CopyBlocks(const ArchiveEntry& entry, const std::string& name, std::FILE* file,
                    uint64_t& written, Background* background);
  // Waits for the extraction in the background and takes in its result.
  void Settle();
  void ReportCap(const std::string& name);

  ArchiveSource source_;
  std::string label_;
  uint64_t cap_bytes_;
  uint64_t extracted_bytes_ = 0;
  bool cap_reported_ = false;
  std::unique_ptr<PrivateTempDir> dir_;
  // A reader kept open after the last entry it extracted: entries wanted in
  // the archive's order need no new pass over a compressed stream.
  ArchiveReader reader_;
  int64_t reader_next_ = 0;  // ordinal of the header the reader reads next
  std::map<uint32_t, Result<std::string>> done_;
  std::unique_ptr<Background> background_;  // the extraction going on, if any
};

}  // namespace talpa

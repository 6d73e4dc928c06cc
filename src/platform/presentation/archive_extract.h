#pragma once
// Extracts an archive's entries one at a time, when the run first opens
// them, into a private temporary folder; random access and constant memory
// then come from the host file system.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/result.h"
#include "platform/os/private_temp_dir.h"
#include "platform/presentation/archive_index.h"
#include "platform/presentation/archive_limits.h"
#include "platform/presentation/archive_reader.h"

namespace talpa {

class ArchiveExtractor {
 public:
  // `label` names the archive in the one line said when the cap is reached.
  ArchiveExtractor(ArchiveSource source, std::string label, uint64_t cap_bytes);

  // The host path holding the entry's bytes, or why the entry cannot be read
  // (damaged, not a plain file, over the cap, no room). `name` is the entry's
  // name for the cap's message.
  Result<std::string> Extract(const ArchiveEntry& entry, const std::string& name);

  uint64_t ExtractedBytes() const { return extracted_bytes_; }
  // The private folder, once something was extracted; "" before.
  std::string FolderPath() const { return dir_ ? dir_->path() : std::string(); }

 private:
  Status SeekTo(uint32_t ordinal);
  Result<std::string> CopyData(const ArchiveEntry& entry, const std::string& name);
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
};

}  // namespace talpa

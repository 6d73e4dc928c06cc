#include "platform/presentation/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/os/stop_signals.h"
#include "platform/output/terminal_text.h"

namespace talpa {

namespace {

constexpr std::size_t kCopyBlockBytes = 64 * 1024;
constexpr std::size_t kMaxStoredNameChars = 40;

// The extracted file's own name: its ordinal, so that entry names never
// reach the host file system, and a tame copy of its last name for people.
std::string StoredName(uint32_t ordinal, const std::string& name) {
  std::string stored = std::to_string(ordinal) + "-";
  const std::size_t slash = name.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  for (const char c : base) {
    if (stored.size() >= kMaxStoredNameChars) break;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    stored += plain ? c : '_';
  }
  return stored;
}

// The cap as --extract-cap is written: the largest of G, M and K that it is
// a whole number of, so that "100K" reads back as 100K.
std::string CapText(uint64_t bytes) {
  for (const auto& [shift, unit] : {std::pair{30, "G"}, std::pair{20, "M"}, std::pair{10, "K"}}) {
    const uint64_t size = uint64_t{1} << shift;
    if (bytes >= size && bytes % size == 0) return std::to_string(bytes >> shift) + unit;
  }
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

ArchiveExtractor::ArchiveExtractor(ArchiveSource source, std::string label, uint64_t cap_bytes)
    : source_(std::move(source)), label_(std::move(label)), cap_bytes_(cap_bytes) {}

void ArchiveExtractor::ReportCap(const std::string& name) {
  if (cap_reported_) return;
  cap_reported_ = true;
  WriteUserLine("talpa", label_ + ": " + name +
                             " is not read: it would take this run past its limit of " +
                             CapText(cap_bytes_) + " extracted from the archive");
}

Status ArchiveExtractor::SeekTo(uint32_t ordinal) {
  if (!reader_ || reader_next_ > static_cast<int64_t>(ordinal)) {
    reader_.reset();
    reader_next_ = 0;
    Result<ArchiveReader> opened = OpenArchiveReader(source_);
    if (!opened) return opened.error();
    reader_ = std::move(*opened);
  }
  archive_entry* e = nullptr;
  while (reader_next_ <= static_cast<int64_t>(ordinal)) {
    const int status = archive_read_next_header(reader_.get(), &e);
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      const char* why = archive_error_string(reader_.get());
      Error damaged{why ? why : "damaged archive"};
      reader_.reset();
      return damaged;
    }
    if (reader_next_++ == static_cast<int64_t>(ordinal)) return {};
  }
  return Fail("no such entry");
}

Result<std::string> ArchiveExtractor::CopyData(const ArchiveEntry& entry, const std::string& name) {
  if (!dir_) dir_ = PrivateTempDir::Make();
  if (!dir_) return Fail("no private folder for extracted files");
  if (const Status found = SeekTo(entry.ordinal); !found) return found.error();
  const std::string stored = StoredName(entry.ordinal, name);
  os::File file = dir_->NewFile(stored);
  if (!file) return Fail("cannot be made in " + dir_->path());
  std::array<char, kCopyBlockBytes> block{};
  uint64_t written = 0;
  std::optional<Error> failed;
  for (;;) {
    // GBs take seconds: a stop signal leaves the entry unextracted.
    if (StopSignalReceived()) {
      failed = Fail("stopped");
      break;
    }
    const la_ssize_t n = archive_read_data(reader_.get(), block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      // Damaged data; the reader cannot go on.
      const char* why = archive_error_string(reader_.get());
      failed = Error{why ? why : "damaged data"};
      reader_.reset();
      break;
    }
    if (extracted_bytes_ + written + static_cast<uint64_t>(n) > cap_bytes_) {
      ReportCap(name);
      failed = Fail("past the limit of " + CapText(cap_bytes_) + " extracted");
      reader_.reset();
      break;
    }
    if (std::fwrite(block.data(), 1, static_cast<std::size_t>(n), file.get()) !=
        static_cast<std::size_t>(n)) {
      failed = Fail("could not be written whole");
      break;
    }
    written += static_cast<uint64_t>(n);
  }
  // Fewer bytes than the archive promised is damage too.
  if (!failed && entry.size >= 0 && written != static_cast<uint64_t>(entry.size))
    failed = Fail("cut short");
  if (std::fclose(file.release()) != 0 && !failed) failed = Fail("could not be written whole");
  if (failed) {
    dir_->RemoveNewFile(stored);
    return *failed;
  }
  extracted_bytes_ += written;
  return dir_->path() + "/" + stored;
}

Result<std::string> ArchiveExtractor::Extract(const ArchiveEntry& entry, const std::string& name) {
  if (entry.kind != ArchiveEntry::Kind::kFile) return Fail("not a plain file");
  if (const auto it = done_.find(entry.ordinal); it != done_.end()) return it->second;
  Result<std::string> path = Fail("past the limit of " + CapText(cap_bytes_) + " extracted");
  if (entry.size >= 0 && extracted_bytes_ + static_cast<uint64_t>(entry.size) > cap_bytes_) {
    ReportCap(name);
  } else {
    path = CopyData(entry, name);
  }
  done_.emplace(entry.ordinal, path);
  return path;
}

}  // namespace talpa

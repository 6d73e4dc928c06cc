#include "platform/presentation/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cstdio>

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

std::string GiB(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g GiB", static_cast<double>(bytes) / (1ull << 30));
  return text;
}

}  // namespace

ArchiveExtractor::ArchiveExtractor(ArchiveSource source, std::string label, uint64_t cap_bytes)
    : source_(std::move(source)), label_(std::move(label)), cap_bytes_(cap_bytes) {}

void ArchiveExtractor::ReportCap(const std::string& name) {
  if (cap_reported_) return;
  cap_reported_ = true;
  std::fprintf(stderr,
               "talpa: %s: %s is not read: it would take this run past its limit of %s "
               "extracted from the archive\n",
               label_.c_str(), name.c_str(), GiB(cap_bytes_).c_str());
}

bool ArchiveExtractor::SeekTo(uint32_t ordinal) {
  if (!reader_ || reader_next_ > static_cast<int64_t>(ordinal)) {
    std::string error;
    reader_ = OpenArchiveReader(source_, error);
    reader_next_ = 0;
    if (!reader_) return false;
  }
  archive_entry* e = nullptr;
  while (reader_next_ <= static_cast<int64_t>(ordinal)) {
    const int status = archive_read_next_header(reader_.get(), &e);
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      reader_.reset();
      return false;
    }
    if (reader_next_++ == static_cast<int64_t>(ordinal)) return true;
  }
  return false;
}

std::optional<std::string> ArchiveExtractor::CopyData(const ArchiveEntry& entry,
                                                      const std::string& name) {
  if (!dir_) dir_ = PrivateTempDir::Make();
  if (!dir_) return std::nullopt;
  if (!SeekTo(entry.ordinal)) return std::nullopt;
  const std::string stored = StoredName(entry.ordinal, name);
  os::File file = dir_->NewFile(stored);
  if (!file) return std::nullopt;
  std::array<char, kCopyBlockBytes> block{};
  uint64_t written = 0;
  bool ok = true;
  for (;;) {
    const la_ssize_t n = archive_read_data(reader_.get(), block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      ok = false;  // damaged data; the reader cannot go on
      reader_.reset();
      break;
    }
    if (extracted_bytes_ + written + static_cast<uint64_t>(n) > cap_bytes_) {
      ReportCap(name);
      ok = false;
      reader_.reset();
      break;
    }
    if (std::fwrite(block.data(), 1, static_cast<std::size_t>(n), file.get()) !=
        static_cast<std::size_t>(n)) {
      ok = false;
      break;
    }
    written += static_cast<uint64_t>(n);
  }
  // Fewer bytes than the archive promised is damage too.
  if (entry.size >= 0 && written != static_cast<uint64_t>(entry.size)) ok = false;
  if (std::fclose(file.release()) != 0) ok = false;
  if (!ok) {
    dir_->RemoveNewFile(stored);
    return std::nullopt;
  }
  extracted_bytes_ += written;
  return dir_->path() + "/" + stored;
}

std::optional<std::string> ArchiveExtractor::Extract(const ArchiveEntry& entry,
                                                     const std::string& name) {
  if (entry.kind != ArchiveEntry::Kind::kFile) return std::nullopt;
  if (const auto it = done_.find(entry.ordinal); it != done_.end()) return it->second;
  std::optional<std::string> path;
  if (entry.size >= 0 && extracted_bytes_ + static_cast<uint64_t>(entry.size) > cap_bytes_) {
    ReportCap(name);
  } else {
    path = CopyData(entry, name);
  }
  done_.emplace(entry.ordinal, path);
  return path;
}

}  // namespace talpa

#include "platform/presentation/archive_extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/os/stop_signals.h"
#include "platform/output/terminal_text.h"

namespace talpa {

namespace {

constexpr std::size_t kCopyBlockBytes = 64 * 1024;
// How far a copy in the background runs ahead of its readers.
constexpr uint64_t kAheadOfReaderBytes = 1u << 20;
// The first block of a file extracted ahead: enough for the viewer's first
// window, small enough to be made before the window opens.
constexpr std::size_t kFirstBlockBytes = 16 * 1024;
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

// How far the copy in the background has come, for the readers waiting on it.
class ArchiveExtractor::Progress : public GrowingFile {
 public:
  uint64_t WaitFor(uint64_t bytes) override {
    std::unique_lock lock(mutex_);
    wanted_ = std::max(wanted_, bytes);
    changed_.notify_all();
    changed_.wait(lock, [&] { return written_ >= bytes || ended_; });
    return written_;
  }
  // The copy has come to `total`; it waits while it is far enough ahead of
  // what any reader has asked for, so that a run that only glances at a large
  // text does not spend its time and disk on the rest.
  void Wrote(uint64_t total) {
    std::unique_lock lock(mutex_);
    written_ = total;
    changed_.notify_all();
    changed_.wait(lock, [&] {
      return all_ || written_ < wanted_ || written_ - wanted_ < kAheadOfReaderBytes;
    });
  }
  // From now on the copy goes on to the end (or to its stop) without waiting.
  void WantAll() {
    {
      const std::lock_guard lock(mutex_);
      all_ = true;
    }
    changed_.notify_all();
  }
  void End() {
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t written_ = 0;
  uint64_t wanted_ = 0;
  bool all_ = false;
  bool ended_ = false;
};

// One entry being copied by a thread of its own. The thread alone uses the
// reader and the cap's count until Settle has joined it.
struct ArchiveExtractor::Background {
  uint32_t ordinal = 0;
  std::string stored;
  std::shared_ptr<Progress> progress = std::make_shared<Progress>();
  std::atomic<bool> stop{false};
  Status copied;         // the thread's outcome
  uint64_t written = 0;  // bytes it wrote
  std::thread worker;
};

Result<bool> ArchiveExtractor::CopyBlock(const std::string& name, std::FILE* file,
                                         uint64_t& written, Background* background,
                                         std::size_t bytes) {
  std::array<char, kCopyBlockBytes> block{};
  bytes = std::min(bytes, block.size());
  // GBs take seconds: a stop signal leaves the entry unextracted.
  if (StopSignalReceived() || (background && background->stop)) return Fail("stopped");
  const la_ssize_t n = archive_read_data(reader_.get(), block.data(), bytes);
  if (n == 0) return false;
  if (n < 0) {
    // Damaged data; the reader cannot go on.
    const char* why = archive_error_string(reader_.get());
    Error damaged{why ? why : "damaged data"};
    reader_.reset();
    return damaged;
  }
  if (extracted_bytes_ + written + static_cast<uint64_t>(n) > cap_bytes_) {
    ReportCap(name);
    reader_.reset();
    return Fail("past the limit of " + CapText(cap_bytes_) + " extracted");
  }
  if (std::fwrite(block.data(), 1, static_cast<std::size_t>(n), file) !=
      static_cast<std::size_t>(n)) {
    return Fail("could not be written whole");
  }
  written += static_cast<uint64_t>(n);
  if (background) {
    // Readers read the file itself: the block must be out of our buffer first.
    if (std::fflush(file) != 0) return Fail("could not be written whole");
    background->progress->Wrote(written);
  }
  return true;
}

Status ArchiveExtractor::CopyBlocks(const ArchiveEntry& entry, const std::string& name,
                                    std::FILE* file, uint64_t& written, Background* background) {
  for (;;) {
    const Result<bool> more = CopyBlock(name, file, written, background);
    if (!more) return more.error();
    if (!*more) break;
  }
  // Fewer bytes than the archive promised is damage too.
  if (entry.size >= 0 && written != static_cast<uint64_t>(entry.size)) return Fail("cut short");
  return {};
}

Result<std::string> ArchiveExtractor::CopyData(const ArchiveEntry& entry, const std::string& name) {
  if (!dir_) dir_ = PrivateTempDir::Make();
  if (!dir_) return Fail("no private folder for extracted files");
  if (const Status found = SeekTo(entry.ordinal); !found) return found.error();
  const std::string stored = StoredName(entry.ordinal, name);
  os::File file = dir_->NewFile(stored);
  if (!file) return Fail("cannot be made in " + dir_->path());
  uint64_t written = 0;
  Status copied = CopyBlocks(entry, name, file.get(), written, nullptr);
  if (std::fclose(file.release()) != 0 && copied) copied = Fail("could not be written whole");
  if (!copied) {
    dir_->RemoveNewFile(stored);
    return copied.error();
  }
  extracted_bytes_ += written;
  return dir_->path() + "/" + stored;
}

ArchiveExtractor::~ArchiveExtractor() {
  if (background_) background_->stop = true;
  Settle();
}

void ArchiveExtractor::Settle() {
  if (!background_) return;
  Background& bg = *background_;
  if (bg.worker.joinable()) {
    bg.progress->WantAll();
    bg.worker.join();
  }
  if (bg.copied) {
    extracted_bytes_ += bg.written;
    done_.emplace(bg.ordinal, dir_->path() + "/" + bg.stored);
  } else {
    // A reader that has it open keeps what it read; a new one finds nothing.
    dir_->RemoveNewFile(bg.stored);
    done_.emplace(bg.ordinal, bg.copied.error());
  }
  background_.reset();
}

uint64_t ArchiveExtractor::ExtractedBytes() {
  Settle();
  return extracted_bytes_;
}

Result<FileToRead> ArchiveExtractor::ExtractAhead(const ArchiveEntry& entry,
                                                  const std::string& name) {
  Settle();
  // Without a size the reader could not tell the file's end from the copy's.
  if (entry.kind != ArchiveEntry::Kind::kFile || entry.size < 0 || done_.contains(entry.ordinal)) {
    Result<std::string> path = Extract(entry, name);
    if (!path) return path.error();
    return FileToRead{*path, nullptr, entry.size};
  }
  const auto refuse = [&](Error why) -> Result<FileToRead> {
    done_.emplace(entry.ordinal, why);
    return why;
  };
  if (extracted_bytes_ + static_cast<uint64_t>(entry.size) > cap_bytes_) {
    ReportCap(name);
    return refuse(Fail("past the limit of " + CapText(cap_bytes_) + " extracted"));
  }
  if (!dir_) dir_ = PrivateTempDir::Make();
  if (!dir_) return refuse(Fail("no private folder for extracted files"));
  // The entry is found here, so that a damaged header still reads as no file.
  if (const Status found = SeekTo(entry.ordinal); !found) return refuse(found.error());
  auto bg = std::make_unique<Background>();
  bg->ordinal = entry.ordinal;
  bg->stored = StoredName(entry.ordinal, name);
  os::File file = dir_->NewFile(bg->stored);
  if (!file) return refuse(Fail("cannot be made in " + dir_->path()));
  const std::string path = dir_->path() + "/" + bg->stored;
  // The first block here: the viewer's first window waits for no thread, and
  // a small file needs none.
  const Result<bool> first = CopyBlock(name, file.get(), bg->written, bg.get(), kFirstBlockBytes);
  Background* job = bg.get();  // lives until Settle has joined the thread
  const auto finish = [job](os::File out, Status copied) {
    if (std::fclose(out.release()) != 0 && copied) copied = Fail("could not be written whole");
    job->copied = std::move(copied);
    job->progress->End();
  };
  if (!first || !*first) {
    Status copied = first ? CopyBlocks(entry, name, file.get(), bg->written, job) : first.error();
    finish(std::move(file), std::move(copied));
    background_ = std::move(bg);
    Settle();
    const Result<std::string>& whole = done_.at(entry.ordinal);
    if (!whole) return whole.error();
    return FileToRead{path, nullptr, entry.size};
  }
  FileToRead ahead{path, bg->progress, entry.size};
  bg->worker = std::thread([this, job, entry, name, finish, out = std::move(file)]() mutable {
    Status copied = CopyBlocks(entry, name, out.get(), job->written, job);
    finish(std::move(out), std::move(copied));
  });
  background_ = std::move(bg);
  return ahead;
}

Result<std::string> ArchiveExtractor::Extract(const ArchiveEntry& entry, const std::string& name) {
  Settle();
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

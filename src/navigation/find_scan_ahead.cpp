#include "navigation/find_scan_ahead.h"

#include <algorithm>
#include <limits>
#include <span>

#include "navigation/find.h"
#include "navigation/line_phrase_search.h"
#include "platform/os/bulk_file.h"
#include "platform/presentation/presentation_root.h"

namespace talpa {

namespace {

// How far the search looks among the expected files for the one it asks for:
// a screen whose lines were guessed wrongly skips a few.
constexpr std::size_t kMatchWindow = 8;
constexpr uint64_t kToTheEnd = std::numeric_limits<uint64_t>::max();
constexpr std::size_t kDecideBytes = 4 * 1024;

// The kind of a file's line ends, read from its start to its first line end
// (`scratch` holds the pieces): every part reads its lines by it.
LineEnds DecideLineEnds(BulkFile& file, std::span<uint8_t> scratch,
                        const std::atomic<bool>& settled) {
  // The first line is short as a rule: a small read, larger ones after it.
  std::size_t piece = std::min(scratch.size(), kDecideBytes);
  for (uint64_t at = 0;; piece = std::min(scratch.size(), piece * 2)) {
    if (settled.load(std::memory_order_relaxed)) return LineEnds::kUndecided;
    const std::size_t n = file.ReadAt(scratch.data(), piece, at);
    if (n == 0) return LineEnds::kUndecided;
    const LineEnds ends = FirstLineEnds(scratch.data(), n);
    if (ends != LineEnds::kUndecided) return ends;
    at += n;
  }
}

}  // namespace

struct LiveTextScanAhead::FileJob {
  FileJob(std::string dos_name, std::string host_path)
      : name(std::move(dos_name)), path(std::move(host_path)) {}
  const std::string name;
  const std::string path;  // found by the search's thread ("": nothing to read)
  // Under the lock. Until the first part is opened the file is one part.
  bool sized = false;
  LineEnds ends = LineEnds::kUndecided;  // decided by the file's first line end
  uint64_t part_bytes = 0;
  uint32_t parts = 1;
  uint32_t next_part = 0;  // the first part nobody took
  uint32_t parts_done = 0;
  bool found = false;
  // Written under the lock, read without it by the readers: they give up once
  // the file's answer is known (or nobody wants it), a reading again once its
  // part is done.
  std::atomic<bool> settled{false};
  std::array<std::atomic<bool>, kMaxParts> part_done{};
  // Bytes read so far by a part's first reader: the search's thread reads
  // again the part that is furthest from done.
  std::array<std::atomic<uint64_t>, kMaxParts> progress{};
};

// The file a thread read last, kept open for its next part. Parts are read,
// not mapped: with many threads on a file, the faults that fill a mapping
// and the interrupts that end it cost more than the copying saves.
struct LiveTextScanAhead::PartFile {
  std::shared_ptr<FileJob> job;
  BulkFile file;
};

LiveTextScanAhead::LiveTextScanAhead(PresentationRoot& root, std::string upper_phrase,
                                     ScanAheadOptions options)
    : root_(root),
      phrase_(std::move(upper_phrase)),
      options_(std::move(options)),
      own_search_(std::make_unique<LinePhraseSearch>(phrase_)),
      own_file_(std::make_unique<PartFile>()) {
  possible_ = own_search_->Possible();
}

LiveTextScanAhead::LiveTextScanAhead(PresentationRoot& root, std::string upper_phrase,
                                     unsigned helpers)
    : LiveTextScanAhead(root, std::move(upper_phrase), [helpers] {
        ScanAheadOptions o;
        o.helpers = helpers;
        return o;
      }()) {}

LiveTextScanAhead::~LiveTextScanAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    DropJobs(jobs_.size());
  }
  work_.notify_all();
  for (auto& t : helpers_) t.join();
}

void LiveTextScanAhead::StartHelpers() {
  helpers_.reserve(options_.helpers);
  for (unsigned i = 0; i < options_.helpers; ++i) helpers_.emplace_back([this] { Helper(); });
}

void LiveTextScanAhead::Expect(std::string dos_name) {
  if (options_.helpers == 0 || !possible_) return;
  if (helpers_.empty()) StartHelpers();
  std::string path = root_.PathToRead(dos_name).value_or(std::string());
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::make_shared<FileJob>(std::move(dos_name), std::move(path)));
  }
  work_.notify_one();
}

std::size_t LiveTextScanAhead::Expected() {
  const std::lock_guard lock(mutex_);
  return jobs_.size();
}

void LiveTextScanAhead::DropJobs(std::size_t count) {
  for (; count > 0; --count) {
    jobs_.front()->settled.store(true, std::memory_order_relaxed);
    jobs_.pop_front();
  }
}

bool LiveTextScanAhead::Scan(std::string_view dos_name) {
  if (!possible_) return false;
  std::unique_lock lock(mutex_);
  const std::size_t window = std::min(jobs_.size(), kMatchWindow);
  std::size_t at = 0;
  while (at < window && jobs_[at]->name != dos_name) ++at;
  if (at < window) {
    // Files expected before it were not asked for: their answers are of no use.
    DropJobs(at);
    const bool found = AnswerFront(lock);
    DropJobs(1);
    return found;
  }
  lock.unlock();
  const auto path = root_.PathToRead(dos_name);
  return path && ScanLiveTextFile(*path, *own_search_);
}

void LiveTextScanAhead::Forget() {
  const std::lock_guard lock(mutex_);
  DropJobs(jobs_.size());
}

bool LiveTextScanAhead::AnswerFront(std::unique_lock<std::mutex>& lock) {
  // Only this thread adds or removes jobs: the front stays the same.
  const std::shared_ptr<FileJob> job = jobs_.front();
  uint64_t read_again = 0;  // parts this thread read again, a bit each
  for (;;) {
    if (job->found) return true;
    if (job->sized && job->parts_done == job->parts) return false;
    Claim claim{job};
    if (job->next_part < job->parts) {
      claim.part = job->next_part++;
    } else {
      // Every part is being read: read again the one furthest from done.
      uint64_t least = kToTheEnd;
      bool any = false;
      for (uint32_t k = 0; k < job->parts; ++k) {
        if (job->part_done[k].load(std::memory_order_relaxed) || (read_again >> k & 1u)) continue;
        const uint64_t read = job->progress[k].load(std::memory_order_relaxed);
        if (!any || read < least) {
          least = read;
          claim.part = k;
          any = true;
        }
      }
      if (!any) {
        // Not reached: every part read again here is done. Kept as a plain
        // wait rather than a spin should that ever change.
        done_.wait(lock);
        continue;
      }
      claim.again = true;
      read_again |= uint64_t{1} << claim.part;
    }
    lock.unlock();
    const PartRead read = ReadPart(claim, *own_search_, *own_file_);
    lock.lock();
    if (!read.cancelled) Record(*job, claim.part, read.found);
  }
}

void LiveTextScanAhead::Helper() {
  LinePhraseSearch search(phrase_);
  PartFile file;
  std::unique_lock lock(mutex_);
  for (;;) {
    Claim claim;
    work_.wait(lock, [&] { return stopping_ || TakePart(claim); });
    if (stopping_) return;
    lock.unlock();
    if (options_.before_part) options_.before_part(claim.job->name);
    const PartRead read = ReadPart(claim, search, file);
    lock.lock();
    if (!read.cancelled) Record(*claim.job, claim.part, read.found);
  }
}

bool LiveTextScanAhead::TakePart(Claim& claim) {
  for (const auto& job : jobs_) {
    if (job->next_part < job->parts) {
      claim = Claim{job, job->next_part++};
      return true;
    }
  }
  return false;
}

void LiveTextScanAhead::Record(FileJob& job, uint32_t part, bool found) {
  // A part read twice counts once, by the reading that ended first.
  if (job.part_done[part].load(std::memory_order_relaxed)) return;
  job.part_done[part].store(true, std::memory_order_relaxed);
  ++job.parts_done;
  if (found) job.found = true;
  if (found || job.parts_done == job.parts) job.settled.store(true, std::memory_order_relaxed);
  done_.notify_all();
}

LiveTextScanAhead::PartRead LiveTextScanAhead::ReadPart(const Claim& claim,
                                                        LinePhraseSearch& search, PartFile& file) {
  FileJob& job = *claim.job;
  std::unique_lock lock(mutex_);
  if (file.job != claim.job) {
    const bool size_it = !job.sized;
    lock.unlock();
    file.job = claim.job;
    file.file.Close();
    const bool opened = !job.path.empty() && file.file.OpenPath(job.path);
    const LineEnds ends = opened && size_it ? DecideLineEnds(file.file, search.Space(), job.settled)
                                            : LineEnds::kUndecided;
    lock.lock();
    if (!job.sized) {
      // The first to open the file cuts it in parts for the others.
      job.sized = true;
      job.ends = ends;
      const uint64_t size = opened ? file.file.Size() : 0;
      job.part_bytes = std::max<uint64_t>(
          {options_.part_bytes, (size + kMaxParts - 1) / kMaxParts, uint64_t{1}});
      job.parts = static_cast<uint32_t>(
          std::max<uint64_t>(1, (size + job.part_bytes - 1) / job.part_bytes));
      if (job.parts > 1) work_.notify_all();
    }
  }
  // The part holds the matches that start in [begin, end); the last part
  // reads on to the end of the file, however long it has grown.
  const uint64_t part_bytes = job.part_bytes;
  const uint64_t begin = claim.part * part_bytes;
  const bool last = claim.part + 1 >= job.parts;
  const LineEnds ends = job.ends;
  lock.unlock();
  std::atomic<uint64_t>& progress = job.progress[claim.part];
  const uint64_t end = last ? LinePhraseSearch::kNoEnd : begin + part_bytes;
  // A lead too short to place the first line (a DOS file's run of LFs)
  // makes the part start again earlier, at the latest from the file's start.
  for (std::size_t lead = LinePhraseSearch::kLeadBytes;; lead *= 4) {
    const uint64_t from = begin - search.RestartAt(begin, end, ends, lead);
    const FeedEnd fed = FeedSearch(file.file, nullptr, from, search, [&](uint64_t at) {
      if (job.settled.load(std::memory_order_relaxed) ||
          (claim.again && job.part_done[claim.part].load(std::memory_order_relaxed)))
        return false;
      if (!claim.again && at > begin) progress.store(at - begin, std::memory_order_relaxed);
      return true;
    });
    if (fed == FeedEnd::kGivenUp) return {false, true};
    if (fed == FeedEnd::kFound) return {true, false};
    if (!search.NeedsLongerLead()) return {};
  }
}

}  // namespace talpa

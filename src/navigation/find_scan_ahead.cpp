/*
 * Helper threads take expected files from a queue in order and note whether each holds the phrase,
 * while the caller's Scan consumes the answers from the front. Jobs have running numbers, so a
 * helper finds its job again at id - front_id_ after the front has moved. One mutex guards the
 * queue and the counters, and files are read outside it. Raising the generation makes reads under
 * way give up.
 */
#include "navigation/find_scan_ahead.h"

#include <algorithm>

#include "navigation/find.h"
#include "navigation/line_phrase_search.h"
#include "platform/bulk_file.h"

namespace talpa {

namespace {

// How far the search looks among the expected files for the one it asks for:
// a screen whose lines were guessed wrongly skips a few.
constexpr std::size_t kMatchWindow = 8;

}  // namespace

LiveTextScanAhead::LiveTextScanAhead(std::string upper_phrase, unsigned helpers)
    : phrase_(std::move(upper_phrase)), helper_count_(helpers) {}

LiveTextScanAhead::~LiveTextScanAhead() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Without a new generation, join would wait for each helper to read its current file to the
    // end.
    live_generation_.store(++generation_);
  }
  work_.notify_all();
  for (auto& t : helpers_) t.join();
}

void LiveTextScanAhead::StartHelpers() {
  helpers_.reserve(helper_count_);
  for (unsigned i = 0; i < helper_count_; ++i) helpers_.emplace_back([this] { Helper(); });
}

void LiveTextScanAhead::Expect(std::string dos_name) {
  if (helper_count_ == 0) return;
  if (helpers_.empty()) StartHelpers();
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(dos_name)});
  }
  work_.notify_one();
}

std::size_t LiveTextScanAhead::Expected() {
  const std::lock_guard lock(mutex_);
  return jobs_.size();
}

bool LiveTextScanAhead::Scan(std::string_view dos_name) {
  std::unique_lock lock(mutex_);
  const std::size_t window = std::min(jobs_.size(), kMatchWindow);
  std::size_t at = 0;
  while (at < window && jobs_[at].name != dos_name) ++at;
  if (at < window) {
    // Files expected before it were not asked for: their answers are of no use.
    for (; at > 0; --at) {
      jobs_.pop_front();
      ++front_id_;
    }
    // The dropped jobs may include untaken ones: if front_id_ went from 10 to 13 with
    // next_free_id_ at 11, it must rise to 13, or id - front_id_ would wrap below zero.
    next_free_id_ = std::max(next_free_id_, front_id_);
    if (jobs_.front().state != JobState::kWaiting) {
      // Only Scan and Forget remove jobs, both on the caller's side, so the front is still the
      // same job after the wait.
      done_.wait(lock, [&] { return jobs_.front().state == JobState::kDone; });
      const bool found = jobs_.front().found;
      jobs_.pop_front();
      ++front_id_;
      return found;
    }
    // Nobody has taken it yet: it is read here.
    jobs_.pop_front();
    ++front_id_;
    next_free_id_ = std::max(next_free_id_, front_id_);
  }
  lock.unlock();
  if (!own_search_) own_search_ = std::make_unique<LinePhraseSearch>(phrase_);
  return ScanLiveTextFile(dos_name, *own_search_);
}

void LiveTextScanAhead::Forget() {
  const std::lock_guard lock(mutex_);
  live_generation_.store(++generation_);
  front_id_ += jobs_.size();
  next_free_id_ = front_id_;
  jobs_.clear();
}

void LiveTextScanAhead::Helper() {
  LinePhraseSearch search(phrase_);
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || next_free_id_ < front_id_ + jobs_.size(); });
    if (stopping_) return;
    const uint64_t id = next_free_id_++;
    Job& job = jobs_[static_cast<std::size_t>(id - front_id_)];
    job.state = JobState::kRunning;
    // Copied because Scan or Forget may remove the job while the lock is released.
    const std::string name = job.name;
    const uint64_t generation = generation_;
    lock.unlock();
    bool cancelled = false;
    const bool found = ScanFile(name, search, generation, cancelled);
    lock.lock();
    // The queue may have changed during the read: an id below front_id_ was skipped by Scan, and
    // its slot now belongs to another job or none.
    if (cancelled || generation != generation_ || id < front_id_) continue;
    Job& finished = jobs_[static_cast<std::size_t>(id - front_id_)];
    finished.state = JobState::kDone;
    finished.found = found;
    done_.notify_all();
  }
}

bool LiveTextScanAhead::ScanFile(const std::string& name, LinePhraseSearch& search,
                                 uint64_t generation, bool& cancelled) {
  if (!search.Possible()) return false;
  BulkFile file;
  if (!file.Open(name)) return false;
  search.Restart();
  for (;;) {
    // Checked once per piece. Relaxed order is enough, as Helper compares the generation again
    // under the lock before storing an answer.
    if (live_generation_.load(std::memory_order_relaxed) != generation) {
      cancelled = true;
      return false;
    }
    const std::span<uint8_t> space = search.Space();
    const std::size_t n = file.Read(space.data(), space.size());
    if (n == 0) return false;
    if (search.Searched(n)) return true;
  }
}

}  // namespace talpa

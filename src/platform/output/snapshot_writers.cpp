/*
 * Captures frames on the calling thread and passes them through a bounded queue to workers that
 * encode and write them, or writes them at once when there are no threads. One mutex guards the
 * queue, the busy count and the list of failed paths. Finish waits for the work to drain and hands
 * over that list.
 */
#include "platform/output/snapshot_writers.h"

#include <algorithm>

#include "platform/os/cpu_cores.h"

namespace talpa {

SnapshotWriters::SnapshotWriters(unsigned threads, Durability durability)
    : max_queued_(2 * std::max(threads, 1u)),
      in_line_(threads == 0 || !ThreadsAvailable()),
      durability_(durability) {
  if (in_line_) return;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Worker(); });
}

SnapshotWriters::~SnapshotWriters() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  // A worker returns only once the queue is empty, so joining also waits for files still queued.
  for (auto& t : threads_) t.join();
}

void SnapshotWriters::Write(const VideoMemory& video, std::string path) {
  auto image = CaptureSnapshot(video);
  std::unique_lock lock(mutex_);
  if (!image) {
    failed_.push_back(std::move(path));
    return;
  }
  if (in_line_) {
    if (!in_line_encoder_.Write(*image, path, {}, durability_)) failed_.push_back(std::move(path));
    return;
  }
  // Bounded, so that a slow disk does not pile frames up in memory.
  progress_.wait(lock, [&] { return queue_.size() < max_queued_; });
  queue_.push_back(Job{std::move(*image), std::move(path)});
  lock.unlock();
  work_.notify_one();
}

std::vector<std::string> SnapshotWriters::Finish() {
  std::unique_lock lock(mutex_);
  // A job being written has already left the queue, so `busy_` must be 0 too.
  progress_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
  std::sort(failed_.begin(), failed_.end());
  return std::move(failed_);
}

void SnapshotWriters::Worker() {
  SnapshotEncoder encoder;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Queued files are written before the end.
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    // Encoding runs unlocked, so other workers and Write can proceed meanwhile.
    lock.unlock();
    progress_.notify_all();
    const bool written = encoder.Write(job.image, job.path, {}, durability_);
    lock.lock();
    --busy_;
    if (!written) failed_.push_back(std::move(job.path));
    progress_.notify_all();
  }
}

}  // namespace talpa

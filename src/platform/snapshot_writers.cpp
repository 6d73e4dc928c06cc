/*
 * Hands captured frames to worker threads through one bounded queue. Write captures on the calling
 * thread and queues a job; a worker takes it and writes the file with the mutex released. Finish
 * waits until no job is queued or in hand, and the destructor lets the workers drain the queue
 * before joining them.
 */
#include "platform/snapshot_writers.h"

#include <algorithm>

namespace talpa {

SnapshotWriters::SnapshotWriters(unsigned threads) : max_queued_(2 * std::max(threads, 1u)) {
  threads_.reserve(std::max(threads, 1u));
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { Worker(); });
}

SnapshotWriters::~SnapshotWriters() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

bool SnapshotWriters::Write(const VideoMemory& video, std::string path) {
  auto image = CaptureSnapshot(video);
  if (!image) return false;
  std::unique_lock lock(mutex_);
  // Bounded, so that a slow disk does not pile frames up in memory.
  progress_.wait(lock, [&] { return queue_.size() < max_queued_; });
  queue_.push_back(Job{std::move(*image), std::move(path)});
  lock.unlock();
  work_.notify_one();
  return true;
}

bool SnapshotWriters::Finish() {
  std::unique_lock lock(mutex_);
  progress_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
  return all_written_;
}

void SnapshotWriters::Worker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Queued files are written before the end.
    work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // The wait has ended, so an empty queue here means stopping_ is set.
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Raised under the same lock as the pop, so Finish cannot miss a job in hand.
    ++busy_;
    lock.unlock();
    progress_.notify_all();
    const bool written = WriteSnapshotImage(job.image, job.path);
    lock.lock();
    --busy_;
    if (!written) all_written_ = false;
    progress_.notify_all();
  }
}

}  // namespace talpa

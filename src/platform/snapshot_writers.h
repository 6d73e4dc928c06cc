#pragma once
// Snapshots written by a pool of threads, one a core: the frame is copied at
// once, the PNG is encoded and written while the caller goes on.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/snapshot_image.h"

namespace talpa {

class SnapshotWriters {
 public:
  explicit SnapshotWriters(unsigned threads);
  SnapshotWriters(const SnapshotWriters&) = delete;
  SnapshotWriters& operator=(const SnapshotWriters&) = delete;
  ~SnapshotWriters();

  // Takes the frame now; waits while many frames are still to be written.
  // False when the frame is not a whole picture (nothing is written then).
  bool Write(const VideoMemory& video, std::string path);
  // Waits for every file handed over; true when all were written.
  bool Finish();

 private:
  struct Job {
    SnapshotImage image;
    std::string path;
  };
  void Worker();

  const std::size_t max_queued_;
  std::mutex mutex_;
  std::condition_variable work_;      // a job queued, or the end
  std::condition_variable progress_;  // a job taken or finished
  std::deque<Job> queue_;
  std::size_t busy_ = 0;
  bool all_written_ = true;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace talpa

#pragma once
// Snapshots written by a pool of threads, one a core: the frame is copied at
// once, the PNG is encoded and written while the caller goes on.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/output/snapshot_image.h"

namespace talpa {

class SnapshotWriters {
 public:
  // No threads (or a build without them): each file is written in Write.
  SnapshotWriters(unsigned threads, Durability durability);
  SnapshotWriters(const SnapshotWriters&) = delete;
  SnapshotWriters& operator=(const SnapshotWriters&) = delete;
  ~SnapshotWriters();

  // Takes the frame now; waits while many frames are still to be written.
  // A frame that is not a whole picture is not written (and counts as not
  // written).
  void Write(const VideoMemory& video, std::string path);
  // Waits for every file handed over; the paths of those not written (none
  // of which is left behind, whole or in part).
  std::vector<std::string> Finish();

 private:
  struct Job {
    SnapshotImage image;
    std::string path;
  };
  void Worker();

  const std::size_t max_queued_;
  const bool in_line_;
  const Durability durability_;
  SnapshotEncoder in_line_encoder_;
  std::mutex mutex_;
  std::condition_variable work_;      // a job queued, or the end
  std::condition_variable progress_;  // a job taken or finished
  std::deque<Job> queue_;
  std::size_t busy_ = 0;
  std::vector<std::string> failed_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace talpa

#pragma once
// Find reads the Live Text files of later screens on other cores while the
// search is still at an earlier screen. The search itself goes on in screen
// order and asks for each file's answer when it reaches it, so the first hit
// in order wins and nothing is shown out of turn.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace talpa {

class LinePhraseSearch;

class LiveTextScanAhead {
 public:
  // `helpers` threads besides the caller's (0: every file is read when asked).
  LiveTextScanAhead(std::string upper_phrase, unsigned helpers);
  LiveTextScanAhead(const LiveTextScanAhead&) = delete;
  LiveTextScanAhead& operator=(const LiveTextScanAhead&) = delete;
  ~LiveTextScanAhead();

  // The next Live Text file the search expects to ask for, in order.
  void Expect(std::string dos_name);
  // Expected files not yet asked for.
  std::size_t Expected();
  // Whether the file holds the phrase: the answer read ahead when the file was
  // expected about now, else read here and now.
  bool Scan(std::string_view dos_name);
  // Stops reading ahead and forgets what is expected (a hit is about to be
  // shown: playing a screen may change files). Expect again afterwards.
  void Forget();

 private:
  enum class JobState : uint8_t { kWaiting, kRunning, kDone };
  struct Job {
    std::string name;
    JobState state = JobState::kWaiting;
    bool found = false;
  };

  void StartHelpers();
  void Helper();
  // Reads a whole file unless the generation moves on meanwhile.
  bool ScanFile(const std::string& name, LinePhraseSearch& search, uint64_t generation,
                bool& cancelled);

  const std::string phrase_;
  std::unique_ptr<LinePhraseSearch> own_search_;  // the caller's, for files read when asked
  const unsigned helper_count_;
  std::vector<std::thread> helpers_;

  std::mutex mutex_;
  std::condition_variable work_;  // a job to take, or the end
  std::condition_variable done_;  // a job finished
  std::deque<Job> jobs_;          // from the next one the search asks for on
  uint64_t front_id_ = 0;         // jobs are numbered in order: the number of jobs_.front()
  uint64_t next_free_id_ = 0;     // the first job nobody took
  uint64_t generation_ = 0;       // moves on at Forget: running jobs drop out
  bool stopping_ = false;
  // Read without the lock by the helpers, to give up a file early.
  std::atomic<uint64_t> live_generation_{0};
};

}  // namespace talpa

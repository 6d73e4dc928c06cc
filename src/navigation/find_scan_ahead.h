#pragma once
// Find reads the Live Text files of later screens on other cores while the
// search is still at an earlier screen. The search itself goes on in screen
// order and asks for each file's answer when it reaches it, so the first hit
// in order wins and nothing is shown out of turn.
//
// Files are read in parts, taken in screen order by whichever thread is free.
// The search's own thread never sits waiting for a helper: it reads the parts
// of the file it asks about that nobody has taken yet, then reads again the
// part a helper is slowest with (one held up by other work on the machine),
// and whichever reading ends first gives the part's answer.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace talpa {

class BulkFile;
class LinePhraseSearch;
class MappedFile;
class PresentationRoot;

// How a reading of a file (or of its part) for the search ended.
enum class FeedEnd { kFound, kEnded, kGivenUp };
// Feeds `search` the file's bytes from `at` on until its part is done or the
// file ends: from `map` where it holds them (null or empty: read), searched
// where they lie. `go_on` is asked with the offset reached before each piece.
FeedEnd FeedSearch(BulkFile& file, const MappedFile* map, uint64_t at, LinePhraseSearch& search,
                   const std::function<bool(uint64_t at)>& go_on);

struct ScanAheadOptions {
  // Threads besides the caller's (0: every file is read when asked).
  unsigned helpers = 0;
  // A file is cut in parts of at least this many bytes (at most kMaxParts).
  uint64_t part_bytes = uint64_t{1} << 20;
  // Called on a helper before each part it reads (tests hold helpers up with it).
  std::function<void(const std::string& dos_name)> before_part;
};

class LiveTextScanAhead {
 public:
  static constexpr uint32_t kMaxParts = 64;

  // Names are found through `root`, on the caller's thread alone: a root
  // may extract an archive's entry as it answers.
  LiveTextScanAhead(PresentationRoot& root, std::string upper_phrase, ScanAheadOptions options);
  LiveTextScanAhead(PresentationRoot& root, std::string upper_phrase, unsigned helpers);
  LiveTextScanAhead(const LiveTextScanAhead&) = delete;
  LiveTextScanAhead& operator=(const LiveTextScanAhead&) = delete;
  ~LiveTextScanAhead();

  // The next Live Text file the search expects to ask for, in order.
  void Expect(std::string dos_name);
  // Expected files not yet asked for.
  std::size_t Expected();
  // Whether the file holds the phrase: read ahead when the file was expected
  // about now (this thread reading what is left of it), else read here.
  bool Scan(std::string_view dos_name);
  // Stops reading ahead and forgets what is expected (a hit is about to be
  // shown: playing a screen may change files). Expect again afterwards.
  void Forget();

 private:
  struct FileJob;
  struct PartFile;
  struct Claim {
    std::shared_ptr<FileJob> job;
    uint32_t part = 0;
    bool again = false;  // read again by the search's thread: gives up once the part is done
  };
  struct PartRead {
    bool found = false;
    bool cancelled = false;  // given up: the answer came from elsewhere
  };

  void StartHelpers();
  void Helper();
  // The first part nobody took, of the first expected file that has one.
  bool TakePart(Claim& claim);
  // Reads the file's part; the first part opens the file and cuts it in parts.
  PartRead ReadPart(const Claim& claim, LinePhraseSearch& search, PartFile& file);
  void Record(FileJob& job, uint32_t part, bool found);
  // The answer for the first expected file, with this thread reading.
  bool AnswerFront(std::unique_lock<std::mutex>& lock);
  // Gives up the files expected (their readers stop early).
  void DropJobs(std::size_t count);

  PresentationRoot& root_;
  const std::string phrase_;
  const ScanAheadOptions options_;
  bool possible_ = false;
  std::unique_ptr<LinePhraseSearch> own_search_;  // the caller's
  std::unique_ptr<PartFile> own_file_;
  std::vector<std::thread> helpers_;

  std::mutex mutex_;
  std::condition_variable work_;               // a part to take, or the end
  std::condition_variable done_;               // a part finished
  std::deque<std::shared_ptr<FileJob>> jobs_;  // from the next one the search asks for on
  bool stopping_ = false;
};

}  // namespace talpa

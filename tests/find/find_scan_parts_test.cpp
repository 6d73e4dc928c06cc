// Live Text files read in parts by several threads: the same answer as the
// plain line-by-line reading whoever reads which part, and a search that
// never waits for a helper that is held up.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "find/line_by_line.h"
#include "navigation/find_scan_ahead.h"
#include "navigation/line_phrase_search.h"
#include "platform/presentation/presentation_root.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Holds the helpers that reach it until it is opened.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    ++held_;
    arrived_.notify_all();
    opened_.wait(lock, [&] { return open_; });
  }
  // True once `count` threads wait at the gate (false after a minute).
  bool WaitHeld(int count) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(60), [&] { return held_ >= count; });
  }
  void Open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  int Held() {
    const std::lock_guard lock(mutex_);
    return held_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  std::condition_variable arrived_;
  bool open_ = false;
  int held_ = 0;
};

// Lines of a few letters around the 100-character limit, so that hits,
// near misses and matches past the limit fall on every side of a part's
// edge; the lines end in LF, CR LF or CR, and lone CRs and LFs (now and then
// a long run of them) stand inside them.
std::string RandomText(std::mt19937& rng, std::size_t size) {
  static constexpr char kLetters[] = "abcABC \r\n";
  static constexpr const char* kEnds[] = {"\n", "\r\n", "\r"};
  const std::string eol = kEnds[rng() % 3];
  const bool strays = rng() % 2;
  std::string text;
  const int kind = static_cast<int>(rng() % 3);
  std::size_t left = 0;
  while (text.size() < size) {
    if (left == 0) {
      if (!text.empty()) text += eol;
      left = kind == 0 ? 90 + rng() % 20 : kind == 1 ? rng() % 30 : rng() % 400;
      continue;
    }
    const std::size_t letter = rng() % (sizeof kLetters - (strays ? 1 : 3));
    if (strays && rng() % 200 == 0) {
      text.append(1 + rng() % 600, rng() % 4 ? '\n' : '\r');
    } else {
      text.push_back(kLetters[letter]);
    }
    --left;
  }
  return text;
}

std::string RandomPhrase(std::mt19937& rng, const std::string& text) {
  const std::size_t length = 1 + rng() % 8;
  std::string phrase;
  if (text.size() > length && rng() % 2) {
    phrase = text.substr(rng() % (text.size() - length), length);
  } else {
    for (std::size_t i = 0; i < length; ++i) phrase.push_back("ABC "[rng() % 4]);
  }
  for (char& c : phrase) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c == '\n' || c == '\r') c = 'A';
  }
  return phrase;
}

TEST(LinePhraseSearch, PartsOfATextAgreeWithTheWholeReading) {
  std::mt19937 rng(42);
  int hits = 0;
  constexpr int kCases = 3000;
  for (int i = 0; i < kCases; ++i) {
    const std::string text = RandomText(rng, rng() % 3000);
    const std::string phrase = RandomPhrase(rng, text);
    const bool want = test::LineByLineHolds(text, phrase);
    hits += want;
    // Parts of any size, down to one byte, each searched on its own.
    const std::size_t part = 1 + rng() % (rng() % 2 ? 8 : 400);
    LinePhraseSearch search(phrase);
    bool found = false;
    for (std::size_t begin = 0; begin < text.size() && !found; begin += part)
      found = search.SearchTextPart(text, begin, begin + part);
    ASSERT_EQ(found, want) << "case " << i << ", parts of " << part << ", phrase '" << phrase
                           << "'";
  }
  EXPECT_GT(hits, kCases / 5);
  EXPECT_LT(hits, kCases * 4 / 5);
}

// Files read through the read-ahead in small parts, the helpers free or
// held (then the search's thread reads every part itself).
TEST(LiveTextScanAhead, PartsAgreeWithTheLineByLineReading) {
  std::mt19937 rng(7);
  const std::string dir = test::MakeTempDir("aheadparts");
  const auto root = CurrentFolderRoot();
  int hits = 0;
  constexpr int kCases = 300;
  for (int i = 0; i < kCases; ++i) {
    std::vector<std::string> texts, phrases, names;
    const std::string phrase = RandomPhrase(rng, RandomText(rng, 400));
    for (int f = 0; f < 3; ++f) {
      names.push_back(dir + "/T" + std::to_string(f) + ".TXT");
      texts.push_back(RandomText(rng, rng() % 2 ? rng() % 2000 : rng() % 60000));
      test::WriteFile(names.back(), texts.back());
    }
    Gate gate;
    const bool hold = i % 3 == 0;
    ScanAheadOptions options;
    options.helpers = 1 + static_cast<unsigned>(rng() % 3);
    options.part_bytes = 1 + rng() % 500;
    if (hold) options.before_part = [&gate](const std::string&) { gate.Pass(); };
    LiveTextScanAhead ahead(*root, phrase, options);
    for (const auto& n : names) ahead.Expect(n);
    for (int f = 0; f < 3; ++f) {
      const bool want = test::LineByLineHolds(texts[f], phrase);
      hits += want;
      ASSERT_EQ(ahead.Scan(names[f]), want)
          << "case " << i << ", file " << f << ", " << texts[f].size() << " bytes in parts of "
          << options.part_bytes << (hold ? " (helpers held)" : "") << ", phrase '" << phrase << "'";
    }
    gate.Open();
  }
  EXPECT_GT(hits, kCases * 3 / 5);
  EXPECT_LT(hits, kCases * 3 * 4 / 5);
}

// Every helper stops before reading the part it took and waits until the
// search has had all its answers: the search reads those parts again
// itself. A search that waited for a helper would never end.
TEST(LiveTextScanAhead, HeldUpHelpersDoNotHoldUpTheSearch) {
  const std::string dir = test::MakeTempDir("aheadheld");
  const auto root = CurrentFolderRoot();
  const bool holds[] = {false, true, false, false, true, false};
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    names.push_back(dir + "/T" + std::to_string(i) + ".TXT");
    std::string text;
    while (text.size() < 3000000) text += "nothing to see on this line at all\r\n";
    // The hit in the middle of the file or at its very end.
    if (holds[i]) text.insert(i == 1 ? text.size() / 2 : text.size(), "the treasure\r\n");
    test::WriteFile(names.back(), text);
  }
  Gate gate;
  ScanAheadOptions options;
  options.helpers = 3;
  options.part_bytes = 256 * 1024;
  options.before_part = [&gate](const std::string&) { gate.Pass(); };
  {
    LiveTextScanAhead ahead(*root, "TREASURE", options);
    for (const auto& n : names) ahead.Expect(n);
    // Every helper holds a part before the search begins: on a loaded machine
    // a helper's thread may otherwise start only after the search has ended.
    const bool all_held = gate.WaitHeld(3);
    if (!all_held) gate.Open();  // the helpers go on, so that the test ends
    ASSERT_TRUE(all_held) << "a helper took no part";
    auto answers = std::async(std::launch::async, [&] {
      std::vector<bool> found;
      for (const auto& n : names) found.push_back(ahead.Scan(n));
      return found;
    });
    const bool ended = answers.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    gate.Open();  // also lets a search that waited go on, so that the test ends
    ASSERT_TRUE(ended) << "the search waited for a held helper";
    EXPECT_EQ(answers.get(), std::vector<bool>(std::begin(holds), std::end(holds)));
    EXPECT_EQ(gate.Held(), 3);
  }
}

}  // namespace
}  // namespace talpa

// Live Text files read ahead on other cores: the answers reach the search in
// screen order and match a fresh reading; guesses that are off only cost time.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "navigation/find.h"
#include "navigation/find_scan_ahead.h"
#include "navigation/line_phrase_search.h"
#include "platform/os/bulk_file.h"
#include "platform/presentation/presentation_root.h"
#include "support/test_session.h"

namespace talpa {
namespace {

std::string Text(std::size_t bytes, bool with_phrase) {
  std::string s;
  while (s.size() < bytes) s += "nothing to see on this line at all\r\n";
  if (with_phrase) s += "the treasure is here\r\n";
  return s;
}

TEST(LiveTextScanAhead, AnswersInOrderWhateverWasExpected) {
  const std::string dir = test::MakeTempDir("ahead");
  const auto root = CurrentFolderRoot();
  const bool holds[] = {true, false, true, false, false, true};
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    names.push_back(dir + "/T" + std::to_string(i) + ".TXT");
    test::WriteFile(names.back(), Text(200000 + 50000 * i, holds[i]));
  }
  LiveTextScanAhead ahead(*root, "TREASURE", 3);
  for (const auto& n : names) ahead.Expect(n);
  EXPECT_TRUE(ahead.Scan(names[0]));
  EXPECT_FALSE(ahead.Scan(names[1]));
  // Asked for out of turn: read here; the expected ones stay.
  EXPECT_TRUE(ahead.Scan(names[5]));
  EXPECT_FALSE(ahead.Scan(dir + "/MISSING.TXT"));
  // T2 skipped: T3 is found among the next expected ones.
  EXPECT_FALSE(ahead.Scan(names[3]));
  EXPECT_FALSE(ahead.Scan(names[4]));
  EXPECT_TRUE(ahead.Scan(names[5]));
  EXPECT_EQ(ahead.Expected(), 0u);
}

TEST(LiveTextScanAhead, ForgetReadsChangedFilesAfresh) {
  const std::string dir = test::MakeTempDir("aheadforget");
  const auto root = CurrentFolderRoot();
  const std::string name = dir + "/STORY.TXT";
  test::WriteFile(name, Text(100000, false));
  LiveTextScanAhead ahead(*root, "TREASURE", 2);
  ahead.Expect(name);
  ahead.Expect(name);
  EXPECT_FALSE(ahead.Scan(name));
  // A shown hit may have changed the file: what was read ahead is dropped.
  ahead.Forget();
  test::WriteFile(name, Text(100000, true));
  EXPECT_EQ(ahead.Expected(), 0u);
  EXPECT_TRUE(ahead.Scan(name));
  ahead.Expect(name);
  EXPECT_TRUE(ahead.Scan(name));
}

TEST(LiveTextScanAhead, WithoutHelpersEverythingIsReadWhenAsked) {
  const std::string dir = test::MakeTempDir("aheadnone");
  const auto root = CurrentFolderRoot();
  test::WriteFile(dir + "/A.TXT", Text(1000, true));
  LiveTextScanAhead ahead(*root, "TREASURE", 0);
  ahead.Expect(dir + "/A.TXT");
  EXPECT_EQ(ahead.Expected(), 0u);
  EXPECT_TRUE(ahead.Scan(dir + "/A.TXT"));
}

// Another program cuts a file short while Find reads it mapped: the pages
// the file no longer holds must not be touched (that would kill the player);
// what is left is read instead.
TEST(FeedSearch, AFileCutShortWhileMappedIsReadToItsNewEnd) {
  const std::string dir = test::MakeTempDir("feedcut");
  const std::string name = dir + "/STORY.TXT";
  test::WriteFile(name, Text(4 << 20, true));
  BulkFile file;
  ASSERT_TRUE(file.OpenPath(name));
  const MappedFile map = file.Map();
  if (map.empty()) GTEST_SKIP() << "files are not mapped here";
  LinePhraseSearch search("TREASURE");
  search.Restart();
  int pieces = 0;
  const FeedEnd end = FeedSearch(file, &map, 0, search, [&](uint64_t at) {
    if (++pieces == 2) std::filesystem::resize_file(name, 100000);
    return at < (8u << 20);
  });
  EXPECT_EQ(end, FeedEnd::kEnded);
  EXPECT_GE(pieces, 2);
}

TEST(GuessLiveTextFiles, TheNamesTheSearchWillAskFor) {
  const std::string dir = test::MakeTempDir("guess");
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> files;
  } cases[] = {
      {"two windows",
       "O14\rtv0 0 639 349 DEFAULT\r0 A.TXT\rRF1 1 2 2\rtv1 1 9 9 X\r12 B.TXT\r",
       {"A.TXT", "B.TXT"}},
      {"LF dropped", "tv0 0 1 1 D\r\n0 A.TXT\r\n", {"A.TXT"}},
      {"no blank: no name", "tv0 0 1 1 D\rA.TXT\r", {""}},
      {"the name line is not a tv line", "tv0 0 1 1 D\rtv B.TXT\r0 C.TXT\r", {"B.TXT"}},
      {"upper case TV is no window", "TV0 0 1 1 D\r0 A.TXT\r", {}},
      {"tv at the very end", "tv0 0 1 1 D", {}},
  };
  for (const auto& c : cases) {
    test::WriteFile(dir + "/S", c.script);
    EXPECT_EQ(GuessLiveTextFiles(dir + "/S"), c.files) << c.name;
  }
  EXPECT_TRUE(GuessLiveTextFiles(dir + "/MISSING").empty());
}

// Forty screens with large Live Text files: hits in screens 9 (script line),
// 10, 23 and 31 (Live Text) are shown in that order, each once, while the
// files of later screens are read ahead.
TEST(FindPresentation, HitsShownInScreenOrderWhileReadingAhead) {
  const std::string dir = test::MakeTempDir("findahead");
  std::string cfg;
  for (int n = 1; n <= 40; ++n) {
    const std::string id = std::to_string(n);
    cfg += "S" + id + "\r\n";
    std::string script = "s SHOWN" + id + ".EXE\r";
    if (n == 9) script += "; a treasure in the script\r";
    script += "tv0 0 639 349 DEFAULT\r0 T" + id + ".TXT\r";
    test::WriteFile(dir + "/S" + id, script);
    test::WriteFile(dir + "/T" + id + ".TXT",
                    Text(150000 + 7919 * n, n == 10 || n == 23 || n == 31));
  }
  test::WriteFile(dir + "/talpa.cfg", cfg);
  // Screen 1's window first; then at the script hit Enter goes on, at each
  // Live Text hit Esc ends the window's search and a second Esc closes it;
  // the search ends on screen 40, whose window is closed before quitting.
  std::string keys = "<Esc>ftreasure<Enter><wait 100><Esc><wait 100><Enter>";
  for (int i = 0; i < 3; ++i) keys += "<wait 100><Esc><wait 100><Esc>";
  keys += "<wait 100><Esc><wait 100><Esc>y";
  const auto r = test::RunTalpa(
      {"--headless", "--no-mouse", "--safe", "--exec-log", "exec.log", "--keys", keys}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string log = test::ReadFile(dir + "/exec.log");
  std::vector<std::string> shown;
  for (std::size_t pos = 0; (pos = log.find("SHOWN", pos)) != std::string::npos; pos += 5)
    shown.push_back(log.substr(pos + 5, log.find('.', pos) - pos - 5));
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "9", "10", "23", "31", "40"})) << log;
  EXPECT_EQ(test::ReadFile(dir + "/resume"), "40\r\n");
}

}  // namespace
}  // namespace talpa

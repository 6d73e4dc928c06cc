// Find's answer for a Live Text file is the viewer's own: the viewer opened at
// the phrase (as Find opens it at a hit) shows a hit exactly where Find said
// there is one, whatever the file's line ends and however it is cut in parts.

#include <gtest/gtest.h>

#include <string>

#include "livetext/livetext_fixture.h"
#include "navigation/find.h"
#include "navigation/find_scan_ahead.h"
#include "platform/presentation/presentation_root.h"

namespace talpa::lttest {
namespace {

class FindAndViewer : public LiveTextTest {
 protected:
  // The viewer opened with the phrase. At a hit it waits there, the first
  // Esc ends its search and the viewer waits again, for the second snapshot
  // and Esc; without a hit the first Esc closes it and the run ends.
  bool ViewerFinds(const std::string& file, const std::string& phrase) {
    const std::string shot = dir_ + "/after.png";
    std::filesystem::remove(shot);
    auto s = NewSession("<Esc><snap " + shot + "><Esc>");
    RunTv(*s, file, 0, phrase);
    return std::filesystem::exists(shot);
  }
};

// Find's answer on one thread and with helpers reading parts of every size
// (down to one byte, so that a part edge falls on every byte).
std::vector<bool> FindAnswers(const std::string& file, const std::string& phrase) {
  std::vector<bool> answers{ScanLiveTextFile(file, phrase)};
  const auto root = CurrentFolderRoot();
  for (const uint64_t part : {1, 2, 5, 64, 127, 129, 1 << 20}) {
    ScanAheadOptions options;
    options.helpers = 2;
    options.part_bytes = part;
    LiveTextScanAhead ahead(*root, phrase, options);
    ahead.Expect(file);
    answers.push_back(ahead.Scan(file));
  }
  return answers;
}

TEST_F(FindAndViewer, LineEndsGiveTheViewersAnswer) {
  const std::string far(96, 'y');
  std::string dropped;  // 96 characters in 192 bytes of a DOS line
  for (int i = 0; i < 96; ++i) dropped += "y\n";
  const struct {
    const char* name;
    std::string text;
    const char* phrase;
    bool found;
  } cases[] = {
      {"LF", "one\ntwo words\nthree\n", "TWO WORDS", true},
      {"CR LF", "one\r\ntwo words\r\nthree\r\n", "TWO WORDS", true},
      {"CR alone", "one\rtwo words\rthree\r", "TWO WORDS", true},
      {"lines do not join", "one\r\ntwo\r\nwords\r\n", "TWOWORDS", false},
      {"a lone CR ends a line in a DOS file", "one\r\nab\rcd\r\n", "ABCD", false},
      {"and the line after it counts", "one\r\nab\r" + far + "cd\r\n", "CD", true},
      {"a lone CR ends a line in a Unix file", "one\nab\rcd\n", "ABCD", false},
      {"a stray LF in a DOS file is dropped", "one\r\nHel\nlo\r\n", "HELLO", true},
      {"and a run of them", "one\r\nHel\n\n\n\nlo\r\n", "HELLO", true},
      {"an LF ends a line in a Unix file", "one\nHel\nlo\n", "HELLO", false},
      {"a CR LF pair in a Unix file", "one\nHel\r\nlo\n", "HELLO", false},
      {"dropped LFs do not count as characters", "x\r\n" + dropped + "tail\r\n", "TAIL", true},
      {"one character too far", "x\r\n" + dropped + "ytail\r\n", "TAIL", false},
      {"the same bytes in a Unix file", "x\n" + dropped + "tail\n", "TAIL", true},
      {"after a long run of LFs", "x\r" + std::string(5000, '\n') + "tail\r", "TAIL", true},
      {"a long run of LFs inside the phrase's line",
       "x\r" + std::string(5000, '\n') + far + "tail\r", "TAIL", true},
      {"and one character too far", "x\r" + std::string(5000, '\n') + far + "ytail\r", "TAIL",
       false},
      {"an LF first makes a Unix file", "y\ny\nTAIL\rmore\r", "YYTAIL", false},
      // (The viewer never reads a file's last byte: the phrase ends before it.)
      {"the last line without its end", "one\r\n" + far + "tail.", "TAIL", true},
  };
  for (const auto& c : cases) {
    test::WriteFile("T.TXT", c.text);
    EXPECT_EQ(ViewerFinds("T.TXT", c.phrase), c.found) << c.name << " (viewer)";
    const std::vector<bool> find = FindAnswers(dir_ + "/T.TXT", c.phrase);
    EXPECT_EQ(find, std::vector<bool>(find.size(), c.found))
        << c.name << " (Find: one thread, then parts of 1, 2, 5, 64, 127, 129 bytes and 1 MB)";
  }
}

}  // namespace
}  // namespace talpa::lttest

// Find's pieces: the Live Text scan with its 6000-byte blocks and 100-character
// lines, the progress percentage and the entries skipped by extension.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "find/line_by_line.h"
#include "navigation/find.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Returns exactly n bytes of 27-byte lines, with no capitals and none of the searched phrases.
std::string Filler(std::size_t n) {
  std::string s;
  while (s.size() < n) s += "lorem ipsum dolor sit amet\n";
  // The cut usually falls inside a line: Filler(5990) is 221 whole lines and 23 characters more.
  // That is why the callers add their own LF before the line under test.
  s.resize(n);
  return s;
}

struct ScanCase {
  const char* name;
  std::string text;
  const char* phrase;  // upper case, as the search hands it over
  bool found;
};

TEST(ScanLiveTextFile, Table) {
  // Here the phrase fills columns 99 to 106, so it starts within the first 100 characters but ends
  // outside them.
  const std::string long_prefix(98, 'x');
  // The sizes are chosen around the limits. Filler(5996) and an LF put the phrase at offset 5997,
  // so three of its letters end the first block. Filler(5950) leaves 49 characters of the z line
  // in the first block; with 95 z's the phrase ends in column 103, with 60 in column 68. The
  // literals around \xdf are split because a following "e" would be read as another hex digit.
  const ScanCase cases[] = {
      {"plain", "one\ntwo Treasure\nthree\n", "TREASURE", true},
      {"absent", "one\ntwo\n", "TREASURE", false},
      {"final line without LF", "one\nthe treasure", "TREASURE", true},
      {"only letters change case",
       "Stra\xdf"
       "e\n",
       "STRA\xdf"
       "E",
       true},
      {"beyond the 100th character", long_prefix + "TREASURE\n", "TREASURE", false},
      {"ends on the 100th character", std::string(92, 'x') + "treasure\n", "TREASURE", true},
      {"a CR ends a line", std::string(95, 'x') + "\rtreasure\n", "TREASURE", true},
      {"a DOS file's LFs are no characters", "x\r" + std::string(93, '\n') + "treasure\r",
       "TREASURE", true},
      {"no LF at all", std::string(20000, 'y') + "treasure", "TREASURE", false},
      {"last line of exactly 6000 bytes", Filler(5990) + "\ntreasure\n", "TREASURE", true},
      {"split by the block boundary", Filler(5996) + "\ntreasure trove\n", "TREASURE", true},
      {"columns count on across blocks", Filler(5950) + "\n" + std::string(95, 'z') + "treasure\n",
       "TREASURE", false},
      {"line across blocks found in its first 100",
       Filler(5950) + "\n" + std::string(60, 'z') + "treasure\n", "TREASURE", true},
      {"hit in the second block", Filler(9000) + "\nmap to the treasure\n" + Filler(3000),
       "TREASURE", true},
  };
  const std::string dir = test::MakeTempDir("scan");
  for (const auto& c : cases) {
    const std::string path = dir + "/story.txt";
    test::WriteFile(path, c.text);
    EXPECT_EQ(ScanLiveTextFile(path, c.phrase), c.found) << c.name;
  }
  // A file that cannot be opened gives the same answer as one without the phrase.
  EXPECT_FALSE(ScanLiveTextFile(dir + "/missing.txt", "TREASURE"));
  EXPECT_FALSE(ScanLiveTextFile(dir, "TREASURE")) << "a directory is nothing to scan";
}

TEST(ScanLiveTextFile, SixThousandBytesEndingInLfScannedToTheEnd) {
  const std::string dir = test::MakeTempDir("scan6000");
  std::string text = Filler(5991);
  text += "\nTREASURE";
  text += "\n";
  ASSERT_EQ(text.size(), 6001u);
  // Removes the filler's last character, so the LF moves to offset 5990, the phrase fills 5991 to
  // 5998 and the closing LF is the block's last byte.
  text.erase(5990, 1);  // exactly 6000 bytes, the phrase on the last line
  ASSERT_EQ(text.size(), 6000u);
  ASSERT_EQ(text.back(), '\n');
  test::WriteFile(dir + "/s.txt", text);
  EXPECT_TRUE(ScanLiveTextFile(dir + "/s.txt", "TREASURE"));
  EXPECT_FALSE(ScanLiveTextFile(dir + "/s.txt", "NOWHERE"));
}

TEST(ScanLiveTextFile, AgreesWithReadingLineByLine) {
  // Lines of filler with the phrase (in mixed case, or with one character
  // changed, after a few of its own characters) placed once near a 6000-byte
  // block boundary or near a line's 100th column.
  std::mt19937 rng(7);
  const std::string dir = test::MakeTempDir("scandiff");
  // Several phrases repeat their own characters, so a search that skips too far after a partial
  // match would miss them. None contains a Y, which the filler and the spoiled character below
  // rely on.
  const char* const phrases[] = {"QZ", "TREASURE", "A", "E E", "QQZ", "X", "ABA", "BAB\rA"};
  const char* const filler = "yy .\r";
  int hits = 0;
  for (int i = 0; i < 600; ++i) {
    const std::string phrase = phrases[rng() % 8];
    // Gives -120 to 119, or the same range around 6000 or 12000. With a target of zero or less
    // there is no filler and the file starts with the inserted text.
    const int target = static_cast<int>(6000 * (rng() % 3) + rng() % 240) - 120;
    std::string text;
    auto line_break = [&] {
      text.push_back('\n');
      return static_cast<int>(90 + rng() % 20);
    };
    // Only the length is wanted here; the LF it adds is cleared again, since a leading LF would
    // decide how the whole file's lines are split.
    int line_left = line_break();
    text.clear();
    // The size must be compared as a signed number: against an unsigned one a negative target
    // would become huge and the loop would not stop in practice.
    while (static_cast<int>(text.size()) < target) {
      if (--line_left < 0) {
        line_left = line_break();
      } else {
        text.push_back(filler[rng() % 5]);
      }
    }
    std::string insert;
    // Up to three of the phrase's own characters go in front as false starts, such as "QQ" before
    // "QZ".
    for (int k = static_cast<int>(rng() % 4); k > 0; --k)
      insert.push_back(phrase[rng() % phrase.size()]);
    insert += phrase;
    for (char& c : insert) {
      if (c >= 'A' && c <= 'Z' && rng() % 2) c = static_cast<char>(c + 32);
    }
    // Counts back from the end, so the changed character always lies in the phrase itself and not
    // in the false start. The text may still match, for instance "A" after another "A", so the
    // expected answer comes from the plain reading below.
    if (rng() % 4 == 0) insert[insert.size() - 1 - rng() % phrase.size()] = 'y';
    text += insert;
    for (int k = static_cast<int>(rng() % 300); k > 0; --k) {
      text.push_back(rng() % 40 == 0 ? '\n' : filler[rng() % 5]);
    }
    test::WriteFile(dir + "/story.txt", text);
    const bool want = test::LineByLineHolds(text, phrase);
    hits += want;
    ASSERT_EQ(ScanLiveTextFile(dir + "/story.txt", phrase), want)
        << "file " << i << ", " << text.size() << " bytes, phrase " << phrase;
  }
  // Both bounds check the generator: if nearly all or nearly none of the 600 files matched,
  // agreement would prove little.
  EXPECT_GT(hits, 150);
  EXPECT_LT(hits, 560);
}

// 1 of 8 is 12.5 and gives 13; 1 of 200 is 0.5 and gives 1, not 0.
TEST(FindProgressText, HalfRoundsUp) {
  const struct {
    int current, count;
    const char* text;
  } cases[] = {{1, 8, "13 %"}, {1, 4, "25 %"},  {8, 8, "100 %"}, {1, 3, "33 %"},
               {2, 3, "67 %"}, {1, 132, "1 %"}, {1, 200, "1 %"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindProgressText(c.current, c.count), c.text) << c.current << "/" << c.count;
  }
}

// Case does not matter, but the extension must match exactly and follow a name: ".EXE" alone and
// "A.EXE " with a trailing blank are both kept.
TEST(SkippedByExtension, ProgramsAndPcxPicturesOnly) {
  const struct {
    const char* entry;
    bool skipped;
  } cases[] = {{"INTRO.PCX", true}, {"intro.pcx", true}, {"RUN.EXE", true}, {"GO.BAT", true},
               {"X.COM", true},     {"LOGO.GIF", false}, {"MENU", false},   {".EXE", false},
               {"SCREEN1", false},  {"A.EXE ", false}};
  for (const auto& c : cases) EXPECT_EQ(SkippedByExtension(c.entry), c.skipped) << c.entry;
}

}  // namespace
}  // namespace talpa

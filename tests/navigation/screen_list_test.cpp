// The screen-list reader: DOS text lines, 12-character entries, 132 names.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "navigation/screen_list.h"

namespace talpa::navtest {
namespace {

// Table slots count from 1, so screen k of the list is list[k] and slot 0 is not read here.
std::vector<std::string> Entries(const ScreenTable& list, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(list[i].str());
  return out;
}

// Each name carries its own position, so N132 in slot 132 shows that no line was lost or shifted.
// The longest, such as "N140", stays well under the 12-character cut.
std::string ManyNames(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "N" + std::to_string(i) + "\r\n";
  return bytes;
}

TEST(ScreenList, ParsesDosTextLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
  };
  // Blank lines explain the mixed endings: in "ONE\n\rTWO" the LF ends ONE and the CR ends an
  // empty line, which takes no entry. In "\x1aTHREE" the hex escape stops at the T; a name
  // starting with A to F or a digit would be swallowed into the escape.
  const Case cases[] = {
      {"CR LF", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"CR only", "ONE\rTWO\r", {"ONE", "TWO"}},
      {"last line without CR", "ONE\r\nTWO", {"ONE", "TWO"}},
      {"blank lines take no entry", "\r\nONE\r\n\r\n\r\nTWO\r\n\r\n", {"ONE", "TWO"}},
      {"a line of blanks is an entry", "ONE\r\n   \r\nTWO\r\n", {"ONE", "   ", "TWO"}},
      {"20 characters give the first 12", "ABCDEFGHIJKLMNOPQRST\r\nB\r\n", {"ABCDEFGHIJKL", "B"}},
      {"only the LF right after the CR is skipped", "ONE\r\n\nTWO\r\n", {"ONE", "TWO"}},
      {"LF alone ends a line", "ONE\nTWO\nTHREE\n", {"ONE", "TWO", "THREE"}},
      {"LF CR is two line ends", "ONE\n\rTWO\n", {"ONE", "TWO"}},
      {"Ctrl-Z ends the file", "ONE\r\nTWO\x1aTHREE\r\n", {"ONE", "TWO"}},
      {"Ctrl-Z right after a line end", "ONE\r\n\x1aTWO\r\n", {"ONE"}},
      {"empty file", "", {}},
      {"only blank lines", "\r\n\r\r\n", {}},
      {"Ctrl-Z first", "\x1aONE\r\n", {}},
  };
  for (const Case& c : cases) {
    ScreenTable list;
    const int count = ParseScreenList(c.bytes, list);
    EXPECT_EQ(Entries(list, count), c.entries) << c.name;
    // The slot after the last entry must read as empty. The cases here are short, so count + 1
    // stays far below the 132 names a list can hold.
    EXPECT_TRUE(list[count + 1].empty()) << c.name;
  }
}

TEST(ScreenList, TheThreeLineEndFormsGiveTheSameList) {
  // "PICS\\ONE.SCR" is exactly 12 characters once the backslash is unescaped, so it must come
  // through uncut.
  const std::vector<std::string> names = {"INTRO.SCR", "PICS\\ONE.SCR", "   ", "LAST.SCR"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    std::string bytes;
    for (const std::string& n : names) bytes += n + end;
    ScreenTable list;
    const int count = ParseScreenList(bytes, list);
    EXPECT_EQ(Entries(list, count), names);
  }
}

// Checks both sides of the limit: 140 names are cut to 132, exactly 132 all fit, and 131 are not
// rounded up.
TEST(ScreenList, KeepsTheFirst132Names) {
  ScreenTable list;
  EXPECT_EQ(ParseScreenList(ManyNames(140), list), 132);
  EXPECT_EQ(list[1].str(), "N1");
  EXPECT_EQ(list[132].str(), "N132");
  EXPECT_EQ(ParseScreenList(ManyNames(132), list), 132);
  EXPECT_EQ(ParseScreenList(ManyNames(131), list), 131);
}

// Ten names, then one: slot 2 held "N2" and must be cleared by the second parse.
TEST(ScreenList, ParsingAgainForgetsTheEarlierList) {
  ScreenTable list;
  ParseScreenList(ManyNames(10), list);
  EXPECT_EQ(ParseScreenList("A\r\n", list), 1);
  EXPECT_TRUE(list[2].empty());
}

class ScreenListFile : public NavTest {};

TEST_F(ScreenListFile, ReadsTheFileAndStartsAtScreenOne) {
  Session& s = Start();
  Write("demo.cfg", ManyNames(140));
  // A value other than 1, so that the check below proves the read resets it.
  s.nav.CurrentScreen = 9;
  ASSERT_TRUE(ReadScreenList(s, "demo.cfg"));
  EXPECT_EQ(s.nav.ScreenCount, 132);
  EXPECT_EQ(s.nav.CurrentScreen, 1);
  // DOS names: the case of the name does not matter.
  ASSERT_TRUE(ReadScreenList(s, "DEMO.CFG"));
}

TEST_F(ScreenListFile, UnusableFilesGiveFalse) {
  Session& s = Start();
  Write("empty.cfg", "");
  Write("blank.cfg", "\r\n\r\n");
  std::filesystem::create_directory(dir_ + "/dir.cfg");
  for (const char* name : {"missing.cfg", "empty.cfg", "blank.cfg", "dir.cfg"}) {
    EXPECT_FALSE(ReadScreenList(s, name)) << name;
    EXPECT_EQ(s.nav.ScreenCount, 0) << name;
  }
}

TEST_F(ScreenListFile, RandomAndBinaryBytesGiveEntriesWithinTheirLimits) {
  Session& s = Start();
  // A fixed seed gives the same sequence of bytes on each run, so a failing round can be repeated.
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(1 + rng() % 5000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    Write("random.cfg", bytes);
    // False is a valid answer too: bytes that open with Ctrl-Z, for instance, hold no entry.
    if (ReadScreenList(s, "random.cfg")) {
      EXPECT_GE(s.nav.ScreenCount, 1);
      EXPECT_LE(s.nav.ScreenCount, 132);
      for (int i = 1; i <= s.nav.ScreenCount; ++i) {
        EXPECT_FALSE(s.nav.ScreenList[i].empty());
        EXPECT_LE(s.nav.ScreenList[i].size(), 12u);
      }
    }
  }
  // A big binary file: reading stops once the table is full.
  std::string binary;
  // 1 << 20 bytes with a CR at each multiple of 251 make over 4000 lines, far more than 132.
  for (int i = 0; i < 1 << 20; ++i) {
    const int b = i % 251 == 0 ? 13 : i % 256;
    // Left in, the first 26 would end the file at i = 26, after three entries: bytes 1 to 9, 11 to
    // 12 and 14 to 25.
    binary.push_back(static_cast<char>(b == 26 ? 'x' : b));  // no Ctrl-Z
  }
  Write("binary.cfg", binary);
  ASSERT_TRUE(ReadScreenList(s, "binary.cfg"));
  EXPECT_EQ(s.nav.ScreenCount, 132);
}

}  // namespace
}  // namespace talpa::navtest

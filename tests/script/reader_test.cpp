// Reading scripts: numbers, line splitting and the buffer.
#include <filesystem>
#include <string>
#include <vector>

#include "script/commands.h"
#include "script_fixture.h"

namespace talpa::test {
namespace {

using ReaderTest = ScriptTest;

struct NumberCase {
  const char* line;
  int parse_pos;
  std::vector<int16_t> numbers;
};

TEST_F(ReaderTest, ReadNumberTokens) {
  const NumberCase cases[] = {
      {"C100 50 20", 2, {100, 50, 20}},
      {"C 100 50 20", 2, {0, 100, 50}},           // blank after the letter
      {"L10  20 30 40", 2, {10, 0, 20, 30}},      // two blanks: an empty token
      {"P123456 7", 2, {12345, 7}},               // six digits: the first five
      {"P$ff $FFFF $7fff", 2, {255, -1, 32767}},  // hexadecimal, either case
      {"P12a 3", 2, {0, 3}},                      // not a number
      {"P40000 99999", 2, {-25536, -31073}},      // low 16 bits of the value
      {"P- + $ -$10 +7", 2, {0, 0, 0, -16, 7}},   // a sign or $ alone; signed hex
      {"P-32768 $8000", 2, {-3276, -32768}},      // five characters count, sign included
      {"P", 2, {0, 0, 0}},                        // missing numbers
      {"RF5 6", 3, {5, 6, 0}},
      {"mode4", 5, {4}},
      {"P1\t2 3", 2, {0, 3}},
  };
  Session& s = Start();
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.line);
    s.script.reader.CommandLine = c.line;
    s.script.reader.ParsePos = static_cast<uint8_t>(c.parse_pos);
    for (int16_t expected : c.numbers) EXPECT_EQ(ReadNumber(s), expected);
  }
}

TEST_F(ReaderTest, ReadNumberPastTheEndStaysPastTheEnd) {
  Session& s = Start();
  s.script.reader.CommandLine = "P1";
  s.script.reader.ParsePos = 2;
  for (int i = 0; i < 1000; ++i) ReadNumber(s);
  EXPECT_EQ(s.script.reader.ParsePos, 4);
  EXPECT_EQ(RestOfLine(s, s.script.reader.ParsePos), "");
}

std::vector<std::string> ReadAllLines(Session& s, const std::string& name) {
  s.script.reader.ScreenName = name;
  OpenScript(s);
  std::vector<std::string> lines;
  while (s.script.reader.BytesLeft > 0) {
    ReadLine(s);
    lines.push_back(s.script.reader.CommandLine.str());
  }
  CloseScript(s);
  return lines;
}

TEST_F(ReaderTest, LineSplitting) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string long150(150, 'x');
  const Case cases[] = {
      {"CR LF", "P1 2\r\nP3 4\r\n", {"P1 2", "P3 4", ""}},
      {"no final CR", "P1 2\rP3 4", {"P1 2", "P3 4"}},
      // A Unix file (its first line ends at an LF) reads as its CR LF twin,
      // the empty line after the last line end included.
      {"LF only", "ab\ncd\nef\n", {"ab", "cd", "ef", ""}},
      {"LF only, no final LF", "ab\ncd", {"ab", "cd"}},
      {"Unix file: LF then CR, two line ends", "ab\n\rcd\r", {"ab", "", "cd"}},
      {"Unix file: the LF right after a CR is dropped", "ab\n\r\ncd\r", {"ab", "", "cd"}},
      // A DOS file (its first line ends at a CR) ignores every LF.
      {"DOS file: a lone LF is ignored", "ab\r\n\ncd\r", {"ab", "cd"}},
      {"DOS file: Hel LF lo is one line", "P1\r\nHel\nlo\r\n", {"P1", "Hello", ""}},
      {"DOS file: CR alone, an LF at the end", "ab\rcd\n", {"ab", "cd"}},
      {"150 chars keep 100", long150 + "\rP5 6\r", {std::string(100, 'x'), "P5 6"}},
      {"26 is text",
       "a\x1a"
       "b\r",
       {"a\x1a"
        "b"}},
      {"empty lines", "\r\r", {"", ""}},
  };
  Session& s = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("L.SCR", c.bytes);
    EXPECT_EQ(ReadAllLines(s, "L.SCR"), c.lines);
  }
}

TEST_F(ReaderTest, LinesAcrossBufferBlocks) {
  // Lines straddle the 16384-byte blocks: each is read whole.
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; bytes.size() < 3 * 16384; ++i) {
    std::string line = "P" + std::to_string(i) + " " + std::to_string(i * 7 % 1000);
    expected.push_back(line);
    bytes += line + "\r\n";
  }
  Write("B.SCR", bytes);
  Session& s = Start();
  std::vector<std::string> lines = ReadAllLines(s, "B.SCR");
  ASSERT_EQ(lines.size(), expected.size() + 1);  // the final LF is a last, empty line
  lines.pop_back();
  EXPECT_EQ(lines, expected);
}

// The same lines saved with CR LF, LF alone and CR alone.
std::string Joined(const std::vector<std::string>& lines, const char* end) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + end;
  return bytes;
}

TEST_F(ReaderTest, TheThreeLineEndFormsReadAlikeAcrossBlocksAndReclaims) {
  // Long enough to cross several 16384-byte blocks, so that an LF at a
  // block's first byte must look back at the block before.
  std::vector<std::string> expected;
  for (int i = 0; i < 9000; ++i)
    expected.push_back("P" + std::to_string(i) + " " + std::to_string(i % 7));
  Session& s = Start();
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    Write("F.SCR", Joined(expected, end));
    s.script.reader.ScreenName = "F.SCR";
    OpenScript(s);
    std::vector<std::string> lines;
    while (s.script.reader.BytesLeft > 0) {
      ReadLine(s);
      lines.push_back(s.script.reader.CommandLine.str());
      if (lines.size() % 613 == 0) {
        ReleaseScriptBuffer(s);
        ReclaimScriptBuffer(s);
      }
    }
    CloseScript(s);
    if (lines.size() == expected.size() + 1 && lines.back().empty())
      lines.pop_back();  // CR LF's last LF
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(ReaderTest, TheThreeLineEndFormsPlayAlike) {
  // Includes, a buffer given away by K, a skipped pair of lines (Q) and a te
  // text block: each form must draw the same screen.
  const std::vector<std::string> main_lines = {"O4",
                                               "RF0 0 20 20",
                                               "I SUB.SCR",
                                               "O2",
                                               "Q",
                                               "RF100 100 200 200",
                                               "RF100 100 200 200",
                                               "KC0 0 20 20 300 40",
                                               "O14",
                                               "te320 200 DEFAULT",
                                               "one",
                                               "two",
                                               "~",
                                               "RF40 0 50 10"};
  const std::vector<std::string> sub_lines = {"O1", "RF0 30 20 50", "O5"};
  std::vector<uint8_t> reference;
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    Start();
    Write("SUB.SCR", Joined(sub_lines, end));
    Play(Joined(main_lines, end));
    const std::vector<uint8_t> frame = session_->platform.video.pixels;
    if (reference.empty()) {
      reference = frame;
      EXPECT_EQ(Pixel(5, 5), 4);
      EXPECT_EQ(Pixel(5, 40), 1);
      EXPECT_EQ(Pixel(150, 150), 0);  // Q skipped both boxes
      EXPECT_EQ(Pixel(305, 35), 4);   // the copied block
      EXPECT_EQ(Pixel(45, 5), 14);
    } else {
      EXPECT_EQ(frame, reference);
    }
  }
}

TEST_F(ReaderTest, ReleaseAndReclaimResumeAtFirstUnreadByte) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "P" + std::to_string(i) + "\r";
  Write("R.SCR", bytes);
  Session& s = Start();
  s.script.reader.ScreenName = "R.SCR";
  OpenScript(s);
  for (int i = 0; i < 4000; ++i) {
    ReadLine(s);
    ASSERT_EQ(s.script.reader.CommandLine, "P" + std::to_string(i));
    if (i % 997 == 0) {
      ReleaseScriptBuffer(s);
      EXPECT_FALSE(s.script.reader.buffer_allocated);
      ReclaimScriptBuffer(s);
    }
  }
  CloseScript(s);
}

TEST_F(ReaderTest, ScriptBeyondTwoGigabytesResumesAtTheRightByte) {
  // Only the first 2^31 - 1 bytes count; giving the buffer away and back
  // must still resume at the first unread byte, not further into the file.
  const std::string head = "KC0 0 2 2 100 100\rO4\rRF0 0 9 9\r";
  Write("BIG.SCR", head + std::string(16384, '\r'));
  std::filesystem::resize_file(dir_ + "/BIG.SCR", (uint64_t{1} << 31) + 4096);
  Session& s = Start();
  s.script.reader.line_budget_on = true;
  s.script.reader.line_budget = 3;
  s.script.reader.ScreenName = "BIG.SCR";
  RunScript(s, "");
  EXPECT_EQ(Pixel(5, 5), 4);
}

TEST_F(ReaderTest, MissingScriptIsEmpty) {
  Session& s = Start();
  s.script.reader.ScreenName = "NOPE.SCR";
  OpenScript(s);
  EXPECT_EQ(s.script.reader.BytesLeft, 0);
  ReadLine(s);
  EXPECT_EQ(s.script.reader.CommandLine, "");
  CloseScript(s);
}

TEST_F(ReaderTest, NamesResolveCaseInsensitively) {
  Write("title.scr", "O4\rRF0 0 9 9\r");
  Session& s = Start();
  s.script.reader.ScreenName = "TITLE.SCR";
  PlayScreen(s, "");
  EXPECT_EQ(Pixel(5, 5), 4);
}

TEST_F(ReaderTest, LineBudgetEndsTheScript) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += "P" + std::to_string(i) + " 0\r";
  Session& s = Start();
  s.script.reader.line_budget_on = true;
  s.script.reader.line_budget = 10;
  Play(bytes);
  EXPECT_EQ(Count(15, 0, 0, 99, 0), 10);
  EXPECT_EQ(s.script.reader.line_budget, 0u);
}

}  // namespace
}  // namespace talpa::test

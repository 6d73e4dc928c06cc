// The 9000-byte window on files of every size and on bad input: the buffer
// always mirrors the file, scans stay inside it and every walk ends.

#include <random>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_state.h"
#include "livetext_fixture.h"

namespace talpa::lttest {
namespace {

// Opens the viewer's state on a file the way LiveText does, without its loop.
void OpenState(Session& s, const std::string& name, int rows) {
  // The reset comes first, so nothing from an earlier run of the session survives. DecideLineEnds
  // and LoadStart come after Open because they work on the opened file, and LoadStart comes last,
  // once line ends, window and row height are settled.
  LiveTextState& st = s.livetext;
  st = LiveTextState{};
  ASSERT_TRUE(st.TextFile.Open(s.platform, name));
  DecideLineEnds(st);
  st.X1 = kX1;
  st.Y1 = kY1;
  st.X2 = kX2;
  // Fifteen pixels a row: 5 rows put Y2 at kY1 + 75, and 0 rows put it on Y1 itself.
  st.Y2 = static_cast<int16_t>(kY1 + rows * 15);
  st.Closed = false;
  st.Rows = static_cast<int16_t>(rows);
  MeasureLineHeight(s);
  LoadStart(s);
}

// The file as the viewer holds it: a CR that ends a line becomes its LF, and
// in a DOS file (its first line end a CR) an LF that ends no line becomes a CR.
std::string AsViewed(const std::string& file) {
  const std::size_t first = file.find_first_of("\r\n");
  const bool dos = first != std::string::npos && file[first] == '\r';
  std::string out = file;
  // Both tests read the untouched input, so one replacement cannot trigger another, and the length
  // stays the same, so offsets still match the file. For example "a\rb\nc\r\n" is a DOS file and
  // becomes "a\nb\rc\r\n": the lone CR and the lone LF change, the pair stays.
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n')) out[i] = '\n';
    if (file[i] == '\n' && dos && (i == 0 || file[i - 1] != '\r')) out[i] = '\r';
  }
  return out;
}

// Every byte of text in the buffer is the file's byte at that offset (as the
// viewer holds it), and TopPos is inside the text.
void ExpectConsistent(const LiveTextState& st, const std::string& file) {
  ASSERT_GE(st.TopPos, 0);
  ASSERT_LE(st.TopPos, ScanEnd(st));
  ASSERT_LE(ScanEnd(st), kTextBufSize - 1);
  const int32_t last = ScanEnd(st);
  // A sample of at most 93 bytes keeps the check cheap enough to run after every step. As 97 is
  // prime, the samples fall on changing columns of the fixed-length lines.
  for (int32_t i = 0; i <= last; i += 97) {
    const int64_t offset = st.BufStart + i;
    // For an empty file ScanEnd is still at least 0, so index 0 would already lie past the file's
    // last byte.
    if (offset >= static_cast<int64_t>(file.size())) break;
    ASSERT_EQ(st.TextBuf[i], static_cast<uint8_t>(file[offset])) << "index " << i;
  }
}

// Builds lines of `line` bytes each, CR LF included, then cuts the text to `total`, which may
// split the last line. 8999 bytes at 31 a line give 290 whole lines and 9 bytes of another. `line`
// must be at least 2, or the unsigned `line - 2` wraps.
std::string LinesOfLength(std::size_t total, std::size_t line) {
  std::string out;
  int n = 0;
  while (out.size() < total) {
    std::string l = "L" + std::to_string(n++) + " ";
    l.resize(line - 2, 'a' + n % 26);
    out += l + "\r\n";
  }
  out.resize(total);
  return out;
}

// An LF that is the very last byte starts no line, so "a\n" yields only offset 0. Empty text
// yields offset 0 too.
std::vector<int64_t> LineStarts(const std::string& text) {
  std::vector<int64_t> starts{0};
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(static_cast<int64_t>(i + 1));
  }
  return starts;
}

// The file offset of the top row. A refill moves BufStart and TopPos against each other, so this
// sum is what must not change.
int64_t TopOffset(const LiveTextState& st) {
  return st.BufStart + FirstRowStart(st);
}

TEST_F(LiveTextTest, WalksDownAndUpThroughFilesOfEverySize) {
  for (const std::size_t size :
       {std::size_t{8999}, std::size_t{9000}, std::size_t{9001}, std::size_t{3} * 1024 * 1024}) {
    const std::string text = LinesOfLength(size, 31);
    test::WriteFile("BIG.TXT", text);
    auto s = NewSession("");
    OpenState(*s, "BIG.TXT", 5);
    LiveTextState& st = s->livetext;
    // A first read that fills all 9000 bytes cannot tell whether the file ends there, so 9000
    // counts as "more" and 8999 does not.
    EXPECT_EQ(st.MoreAfter, size >= 9000) << size;
    const std::vector<int64_t> starts = LineStarts(text);
    std::size_t line = 0;
    for (;;) {
      ASSERT_EQ(TopOffset(st), starts[line]) << size << " line " << line;
      // AtEnd is read only after the clamp, which settles whether the window has come to the last
      // page.
      ClampToEnd(*s);
      if (st.AtEnd) break;
      LineDown(*s);
      if (st.TopPos > kRefillForwardAbove) RefillForward(*s);
      ExpectConsistent(st, text);
      ASSERT_LT(++line, starts.size());
    }
    EXPECT_FALSE(st.MoreAfter);
    EXPECT_GE(line + 5, starts.size() - 1) << size;  // the last page reached
    for (; line > 0; --line) {
      LineUp(*s);
      if (st.TopPos < kRefillBackwardBelow) RefillBackward(*s);
      ExpectConsistent(st, text);
      ASSERT_EQ(TopOffset(st), starts[line - 1]) << size << " up to line " << line - 1;
    }
    EXPECT_EQ(st.BufStart, 0);
  }
}

TEST_F(LiveTextTest, FileOfExactly9000BytesEndsAtTheFirstRefill) {
  const std::string text = LinesOfLength(9000, 40);
  test::WriteFile("T.TXT", text);
  auto s = NewSession("");
  OpenState(*s, "T.TXT", 5);
  LiveTextState& st = s->livetext;
  EXPECT_TRUE(st.MoreAfter);
  EXPECT_EQ(st.LastIndex, kEndNotInBuffer);
  // Set by hand to stand deep in the buffer without walking there. After the refill the same byte
  // is on top: 0 + 7000 before, 1 + 6999 after.
  st.TopPos = 7000;
  RefillForward(*s);
  EXPECT_FALSE(st.MoreAfter);
  EXPECT_EQ(st.BufStart, 1);
  EXPECT_EQ(st.LastIndex, 8998);
  EXPECT_EQ(st.TopPos, 6999);
  EXPECT_EQ(st.TextBuf[8998], static_cast<uint8_t>(text[8999]));
  ExpectConsistent(st, text);
}

TEST_F(LiveTextTest, LoadEndHoldsTheLastBytes) {
  const std::string text = LinesOfLength(50000, 23);
  test::WriteFile("T.TXT", text);
  auto s = NewSession("");
  OpenState(*s, "T.TXT", 5);
  LoadEnd(*s);
  const LiveTextState& st = s->livetext;
  // The window starts at 41000, so index 8999 is offset 49999, the file's last byte.
  EXPECT_EQ(st.BufStart, 50000 - 9000);
  EXPECT_EQ(st.LastIndex, 8999);
  ExpectConsistent(st, text);
}

// Random operations over bad files: every one returns, and the state stays sound.
TEST_F(LiveTextTest, RandomOperationsOnBadFilesStayInsideTheBuffer) {
  // A fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string random_bytes(40000, '\0');
  for (char& c : random_bytes) c = static_cast<char>(rng());
  const std::string files[] = {
      random_bytes,
      std::string(30000, 'x'),   // no LF at all
      std::string(30000, '\n'),  // nothing but LFs
      "\n" + std::string(12000, 'y') + "\n\n" + std::string(12000, 'z'),
      "",
      "Q",
      "\n",
  };
  for (const std::string& text : files) {
    test::WriteFile("BAD.TXT", text);
    const std::string viewed = AsViewed(text);
    for (const int rows : {0, 1, 2, 5, 40}) {
      auto s = NewSession("");
      OpenState(*s, "BAD.TXT", rows);
      LiveTextState& st = s->livetext;
      for (int i = 0; i < 400; ++i) {
        switch (rng() % 8) {
          case 0:
          case 1:
            LineDown(*s);
            // After a single-line move the caller refills, by the same thresholds as in the walk
            // above.
            if (st.TopPos > kRefillForwardAbove) RefillForward(*s);
            break;
          case 2:
            LineUp(*s);
            if (st.TopPos < kRefillBackwardBelow) RefillBackward(*s);
            break;
          case 3:
            PageDown(*s);
            break;
          case 4:
            PageUp(*s);
            break;
          case 5:
            // Jumps to either end come about once in 32 steps each, leaving walks long enough to
            // cross the refill limits.
            if (rng() % 4 == 0) LoadEnd(*s);
            break;
          case 6:
            if (rng() % 4 == 0) LoadStart(*s);
            break;
          default:
            break;
        }
        // Drawing runs on every step, with and without a phrase to highlight, and the check
        // follows at once, so a failure points to the latest operation.
        DrawWindow(*s, rng() % 2 ? "" : "YZ");
        ExpectConsistent(st, viewed);
      }
    }
  }
}

TEST_F(LiveTextTest, FileThatShrinksWhileOpenEndsTheWalk) {
  test::WriteFile("SHRINK.TXT", LinesOfLength(60000, 30));
  auto s = NewSession("");
  OpenState(*s, "SHRINK.TXT", 5);
  LiveTextState& st = s->livetext;
  // The buffer was filled before the cut, so the walk first goes through lines the file no longer
  // has and meets the new end only when it reads again.
  std::filesystem::resize_file("SHRINK.TXT", 100);
  int steps = 0;
  do {
    LineDown(*s);
    if (st.TopPos > kRefillForwardAbove) RefillForward(*s);
    DrawWindow(*s, "");
    // The bound turns an endless walk into a failure instead of a hang.
    ASSERT_LT(++steps, 100000);
  } while (!st.AtEnd);
  EXPECT_FALSE(st.MoreAfter);
  LoadEnd(*s);
  DrawWindow(*s, "");
  // 100 bytes occupy indexes 0 to 99.
  EXPECT_LE(st.LastIndex, 99);
  std::filesystem::resize_file("SHRINK.TXT", 0);
  LoadEnd(*s);
  PageDown(*s);
  PageUp(*s);
  DrawWindow(*s, "");
  EXPECT_EQ(st.TopPos, 0);
}

// Cases the rules leave open: each ends, and shows what there is.
TEST_F(LiveTextTest, TinyFilesAndOddWindowsNeverHang) {
  struct Case {
    const char* name;
    std::string text;
    int y2;
    std::string keys;
    std::vector<std::string> rows;  // what the window shows at the end
    int drawn_rows;
  };
  const std::string lines = NumberedLines(1, 40);
  // Every script ends by closing the viewer. In the window lower than a row, F finds a hit
  // although nothing is drawn, so one Esc leaves the hit and the second closes. With the bottom
  // above the top, 1 starts auto scroll, 9 seconds let several two-second steps fall due, and x
  // stops it.
  const Case cases[] = {
      {"empty file", "", kY2, "<Down><PgDn><End><PgUp>Fx<Enter><Esc>", {}, 5},
      {"one byte", "X", kY2, "<Down><End><PgDn><Up><Esc>", {"X"}, 5},
      {"marker only", "\xD1\xD3", kY2, "<End><Esc>", {}, 5},
      {"one-row window: PgDn moves a line", lines, kY1 + 15, "<PgDn><PgDn><Esc>", {"Line 03"}, 1},
      {"one-row window: PgUp moves a line",
       lines,
       kY1 + 15,
       "<PgDn><PgDn><PgUp><Esc>",
       {"Line 02"},
       1},
      {"window lower than a row",
       lines,
       kY1 + 10,
       "<Down><PgDn><End><Home>Fline<Enter><Esc><Esc>",
       {},
       0},
      {"bottom above top", lines, kY1 - 40, "<Down><PgDn><End>1<wait 9000>x<Esc>", {}, 0},
  };
  for (const Case& c : cases) {
    test::WriteFile("T.TXT", c.text);
    auto s = NewSession(c.keys);
    // RunTv returns false when the keys run out with the viewer still open, so a key that is
    // swallowed fails here.
    ASSERT_TRUE(RunTv(*s, "T.TXT", 0, "", kX1, kY1, kX2, c.y2)) << c.name;
    EXPECT_EQ(Window(*s), Expected(c.rows, c.drawn_rows)) << c.name;
    EXPECT_TRUE(s->livetext.Closed) << c.name;
  }
}

}  // namespace
}  // namespace talpa::lttest

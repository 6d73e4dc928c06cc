// Line ends in the viewer and its printout: an LF-only file pages as its
// CR LF twin, and the printout reads the file as a text file is read by lines.

#include <string>
#include <vector>

#include "livetext_fixture.h"
#include "support/png_reader.h"

namespace talpa::lttest {
namespace {

// "Line NN" for 1 to `count`, with the lines of `empty` left empty.
std::string TextWithEmptyLines(int count, const std::set<int>& empty, const std::string& eol) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %02d", i);
    out += (empty.count(i) ? std::string() : std::string(line)) + eol;
  }
  return out;
}

std::vector<std::string> RowsWithEmpty(int from, const std::set<int>& empty) {
  std::vector<std::string> out = Rows(from, from + 4);
  for (int i = 0; i < 5; ++i) {
    if (empty.count(from + i)) out[static_cast<std::size_t>(i)].clear();
  }
  return out;
}

TEST_F(LiveTextTest, PagesLandingOnEmptyLinesMoveAlikeInLfAndCrLfFiles) {
  // Five rows page by four: the second and fourth pages start on empty lines.
  const std::set<int> empty = {9, 10, 17, 18};
  struct Case {
    const char* keys;
    int first_row;
  };
  const Case cases[] = {
      {"<PgDn><PgDn><Esc>", 9},
      {"<PgDn><PgDn><PgDn><Esc>", 13},
      {"<PgDn><PgDn><PgDn><PgDn><Esc>", 17},
      {"<PgDn><PgDn><PgDn><PgDn><PgDn><Esc>", 21},
      {"<PgDn><PgDn><Down><PgDn><Esc>", 13},        // a line movement keeps two
      {"<PgDn><PgDn><Down><Up><PgDn><Esc>", 12},    // back where paging stood: still two
      {"<PgDn><PgDn><PgUp><PgDn><PgDn><Esc>", 12},  // up by lines: two kept, then one
  };
  for (const char* eol : {"\r\n", "\n"}) {
    test::WriteFile("TEXT.TXT", TextWithEmptyLines(30, empty, eol));
    for (const Case& c : cases) {
      auto s = NewSession(c.keys);
      ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.keys;
      EXPECT_EQ(Window(*s), Expected(RowsWithEmpty(c.first_row, empty)))
          << c.keys << (eol[0] == '\r' ? " (CR LF)" : " (LF)");
    }
  }
}

TEST_F(LiveTextTest, TheLfAndCrLfFormsOfATextPageAlikeThroughThePlayer) {
  // The 40-line text with lines 10-11 and 19-20 empty, in a ten-row window.
  const std::set<int> empty = {10, 11, 19, 20};
  for (const char* keys : {"<PgDn><PgDn>", "<PgDn><PgDn><PgDn>", "<PgDn><PgDn><PgDn><PgDn>"}) {
    std::vector<test::PngImage> frames;
    for (const char* eol : {"\r\n", "\n"}) {
      test::WriteFile("TEXT.TXT", TextWithEmptyLines(40, empty, eol));
      test::WriteFile("T.SCR",
                      "mode4\r\nO1\r\nRF100 50 500 200\r\nO15\r\n"
                      "tv100 50 500 200 DEFAULT\r\n0 TEXT.TXT\r\n");
      // Without this, a run that wrote no snapshot would be judged by the previous run's picture.
      std::filesystem::remove("t.png");
      const auto r =
          test::RunTalpa({"--headless", "--keys", keys, "--snapshot", "t.png", "T.SCR"}, dir_);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      frames.push_back(test::ReadPng(dir_ + "/t.png"));
    }
    EXPECT_EQ(frames[0].pixels, frames[1].pixels) << keys;
  }
}

TEST_F(LiveTextTest, LinesEndByTheFilesFirstLineEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  // The first line end decides. If it has a CR, only CR ends lines and each LF is dropped; if it
  // is a bare LF, then LF, CR LF and a lone CR each count as one end. So an extra LF after a CR LF
  // makes an empty row in the last case but none in the third.
  const Case cases[] = {
      {"DOS file: a lone LF is ignored",
       "First\r\nHel\nlo\r\nLast\r\n",
       {"First", "Hello", "Last"}},
      {"DOS file of CRs alone", "A\rB\rC\r", {"A", "B", "C"}},
      {"DOS file: an LF after the CR LF is ignored", "A\r\n\nB\r\n", {"A", "B"}},
      {"Unix file: a lone CR ends a line", "A\nB\rC\n", {"A", "B", "C"}},
      {"Unix file: CR LF and LF lines", "A\nB\r\n\nC\n", {"A", "B", "", "C"}},
  };
  for (const Case& c : cases) {
    test::WriteFile("TEXT.TXT", c.text);
    auto s = NewSession("<Esc>");
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.what;
    EXPECT_EQ(Window(*s), Expected(c.rows)) << c.what;
  }
}

TEST_F(LiveTextTest, ASearchFindsAPhraseAcrossADosFilesIgnoredLf) {
  auto opened_at = [&](const std::string& text) {
    test::WriteFile("TEXT.TXT", text);
    // One Esc ends the search waiting at the hit, the other closes the viewer. With no hit the
    // first already closes it, so RunTv returns true either way and only the window tells the two
    // apart.
    auto s = NewSession("<Esc><Esc>");
    EXPECT_TRUE(RunTv(*s, "TEXT.TXT", 0, "HELLO"));
    return Window(*s);
  };
  const std::string before = NumberedLines(1, 12);
  const std::string after = NumberedLines(13, 30);
  EXPECT_EQ(opened_at(before + "Hel\nlo there\r\n" + after),
            opened_at(before + "Hello there\r\n" + after));
}

TEST_F(LiveTextTest, ThePrintoutReadsTheFileAsATextFileByLines) {
  const std::string in(8, ' ');
  struct Case {
    const char* what;
    std::string text;
    std::string printed;
  };
  // Each line prints as eight spaces, its text and CR LF, even when it is empty or has no line
  // end. Ctrl-Z (0x1A) ends the file: after a line end it adds no line, after text it closes that
  // line, and what follows it is not printed.
  const Case cases[] = {
      {"Ctrl-Z at the end", "one\r\ntwo\r\n\x1a", in + "one\r\n" + in + "two\r\n"},
      {"Ctrl-Z ends the last line", "one\r\ntwo\x1a", in + "one\r\n" + in + "two\r\n"},
      {"nothing after Ctrl-Z", "one\x1atwo\r\nthree\r\n", in + "one\r\n"},
      {"a lone CR ends a line", "lone\rcr\r\n", in + "lone\r\n" + in + "cr\r\n"},
      {"CRs alone", "a\rb\r", in + "a\r\n" + in + "b\r\n"},
      {"LF alone", "a\nb\n\nc", in + "a\r\n" + in + "b\r\n" + in + "\r\n" + in + "c\r\n"},
      {"a Unix file with a CR LF line", "a\nb\r\nc\n", in + "a\r\n" + in + "b\r\n" + in + "c\r\n"},
      {"a DOS file ignores a lone LF", "first\r\nHel\nlo\r\n", in + "first\r\n" + in + "Hello\r\n"},
  };
  for (const Case& c : cases) {
    test::WriteFile("TEXT.TXT", c.text);
    test::WriteFile("T.SCR", "mode4\r\ntv100 50 500 200 DEFAULT\r\n0 TEXT.TXT\r\n");
    const std::string printer = dir_ + "/printer.out";
    // Output left by the previous case must not stand in for, or mix with, what this run prints.
    std::filesystem::remove(printer);
    const auto r =
        test::RunTalpa({"--headless", "--keys", "Py", "--printer", printer, "T.SCR"}, dir_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(test::ReadFile(printer), c.printed) << c.what;
  }
}

}  // namespace
}  // namespace talpa::lttest

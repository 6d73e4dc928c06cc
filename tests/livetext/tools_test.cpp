// The viewer's tools: search, auto scroll, printing.

#include "livetext/livetext_state.h"
#include "livetext/scramble.h"
#include "livetext_fixture.h"

namespace talpa::lttest {
namespace {

// Forty lines; "apple" (in several cases) on lines 10, 11, 13 and 30.
std::string FruitText() {
  std::string out;
  for (int i = 1; i <= 40; ++i) {
    char line[32];
    const char* word = i == 10   ? "an apple"
                       : i == 11 ? "APPLE pie"
                       : i == 13 ? "ApPlE"
                       : i == 30 ? "apples"
                                 : "";
    std::snprintf(line, sizeof line, "Line %02d %s\r\n", i, word);
    out += line;
  }
  return out;
}

std::vector<std::string> FruitRows(int from, int to) {
  std::vector<std::string> rows;
  const std::string text = FruitText();
  std::size_t pos = 0;
  for (int i = 1; i <= to; ++i) {
    const std::size_t end = text.find("\r\n", pos);
    if (i >= from) rows.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return rows;
}

TEST_F(LiveTextTest, SearchHighlightsEveryRowHoldingThePhrase) {
  test::WriteFile("TEXT.TXT", FruitText());
  const std::string snap = dir_ + "/hit.png";
  auto s = NewSession("<Down><Down>Sapple<Enter><snap " + snap + "><Esc><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
  // From the top, whatever the window showed: the hit on row (5 div 2) - 2.
  EXPECT_EQ(Window(ReadPngPixels(snap)), Expected(FruitRows(10, 14), 5, {0, 1, 3}));
  // Esc at the hit leaves the window on that page, without highlighting.
  EXPECT_EQ(Window(*s), Expected(FruitRows(10, 14)));
}

TEST_F(LiveTextTest, EnterGoesOnToTheNextHitLine) {
  test::WriteFile("TEXT.TXT", FruitText());
  struct Case {
    std::string keys;
    int first_row;
  };
  const Case cases[] = {
      {"Fapple<Enter><Enter><Esc><Esc>", 11},         // the next hit line, already visible
      {"Fapple<Enter><Enter><Enter><Esc><Esc>", 13},  // hit on line 13, top row 13
      {"Fapple<Enter><Enter><Enter><Enter><Esc><Esc>", 30},
      {"Fapple<Enter>xxxxx<Esc>", 36},  // no hit left: the last page
      {"Fnothing<Enter><Esc>", 36},     // no hit at all: the last page
      {"Fapple<Esc><Esc>", 1},          // Esc in the prompt: the window stays
      {"<Down>F<Esc><Esc>", 2},
  };
  for (const Case& c : cases) {
    auto s = NewSession(c.keys);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.keys;
    EXPECT_EQ(Window(*s), Expected(FruitRows(c.first_row, c.first_row + 4))) << c.keys;
  }
}

TEST_F(LiveTextTest, PhraseFromTheScreenOpensAtItsFirstHit) {
  test::WriteFile("TEXT.TXT", FruitText());
  auto s = NewSession("<Esc><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "PIE"));
  EXPECT_EQ(Window(*s), Expected(FruitRows(11, 15)));
}

TEST_F(LiveTextTest, PhraseBeyondTheHundredthCharacterIsNotFound) {
  test::WriteFile("TEXT.TXT",
                  "short\r\n" + std::string(98, '.') + "needle\r\n" + NumberedLines(1, 9));
  auto s = NewSession("<Esc><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "needle"));
  EXPECT_EQ(Window(*s), Expected(Rows(5, 9)));  // scanned to the end
}

TEST_F(LiveTextTest, AutoScrollFromOpeningShowsTheSecondLineFirst) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  const std::string snap = dir_ + "/auto.png";
  // Speed 1: a line every two seconds; the snapshot comes well before that.
  auto s = NewSession("<snap " + snap + "><wait 3000>x<Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 1));
  EXPECT_EQ(Window(ReadPngPixels(snap)), Expected(Rows(2, 6)));
  // By the key after three seconds one more line had moved; x stopped it.
  EXPECT_EQ(Window(*s), Expected(Rows(3, 7)));
}

TEST_F(LiveTextTest, DigitChangesSpeedAndEscOnlyStopsScrolling) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  // Speed 1 changed to 9 (a line in 41 ms): by the Up five seconds later the
  // scrolling has reached the end and stopped by itself.
  auto s = NewSession("1<wait 100>9<wait 5000><Up><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
  EXPECT_EQ(s->livetext.Speed, 9);
  EXPECT_EQ(Window(*s), Expected(Rows(35, 39)));
  // Esc during auto scroll ends the scrolling, not the viewer: it still waits.
  auto t = NewSession("5<wait 100><Esc>");
  EXPECT_FALSE(RunTv(*t, "TEXT.TXT"));
  EXPECT_FALSE(t->livetext.Closed);
  auto u = NewSession("5<wait 100><Esc><Esc>");
  EXPECT_TRUE(RunTv(*u, "TEXT.TXT"));
  EXPECT_TRUE(u->livetext.Closed);
}

TEST_F(LiveTextTest, AutoDemoScrollsToTheEndAndCloses) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 12));
  for (int mode : {0, 20, 5}) {
    Options o;
    o.linger_ms = 600000;  // nothing types; the viewer must end by itself
    auto s = NewSession("", o);
    s->display.AutoDemo = true;
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT", mode)) << mode;
    EXPECT_TRUE(s->livetext.Closed) << mode;
    EXPECT_EQ(Window(*s), Expected(Rows(8, 12))) << mode;
  }
}

struct PrintCase {
  std::string text;
  bool scrambled;
  std::string printed;
};

TEST_F(LiveTextTest, PrintingSendsEightSpacesAndAtMost112CharactersALine) {
  const std::string indent(8, ' ');
  const std::string long_line(130, 'z');
  const PrintCase cases[] = {
      {"one\ntwo\r\n\nlast", false,
       indent + "one\r\n" + indent + "two\r\n" + indent + "\r\n" + indent + "last\r\n"},
      {long_line + "\r\nnext\r\n", false,
       indent + std::string(112, 'z') + "\r\n" + indent + "next\r\n"},
      {"tab\there\r\n", false, indent + "tab\there\r\n"},
      {*ScrambleText("Secret! $1\r\nline two\r\n"), true,
       indent + "Secret! $1\r\n" + indent + "line two\r\n"},
      {"", false, ""},
  };
  for (const PrintCase& c : cases) {
    test::WriteFile("TEXT.TXT", c.text);
    Options o;
    o.printer_path = dir_ + "/printer.out";
    std::filesystem::remove(o.printer_path);
    auto s = NewSession("<PgDn>Py<Esc>", o);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
    EXPECT_EQ(s->livetext.Scrambled, c.scrambled);
    EXPECT_EQ(test::ReadFile(o.printer_path), c.printed) << c.text.substr(0, 20);
  }
}

TEST_F(LiveTextTest, PrinterNotReadyOrAnswerNoPrintsNothing) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  struct Case {
    PrinterStatusOverride status;
    std::string keys;
  };
  const Case cases[] = {{PrinterStatusOverride::kPaper, "Pyx<Down><Esc>"},
                        {PrinterStatusOverride::kProblem, "Pyx<Down><Esc>"},
                        {PrinterStatusOverride::kReady, "Pn<Down><Esc>"}};
  for (const Case& c : cases) {
    Options o;
    o.printer_path = dir_ + "/printer.out";
    o.printer_status = c.status;
    auto s = NewSession(c.keys, o);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.keys;
    EXPECT_FALSE(std::filesystem::exists(o.printer_path));
    EXPECT_EQ(Window(*s), Expected(Rows(2, 6)));  // the viewer went on
    if (c.status != PrinterStatusOverride::kReady) {
      EXPECT_TRUE(s->status.CenterMessages);
    }
  }
}

TEST_F(LiveTextTest, ScrambledFileShowsAndSearchesPlainTextWithoutItsMarker) {
  const std::string plain = NumberedLines(1, 3) + "Tricky: !$1 end\r\n";
  test::WriteFile("TEXT.TXT", *ScrambleText(plain));
  std::vector<std::string> rows = Rows(1, 3);
  rows.push_back("Tricky: !$1 end");
  for (const std::string keys : {"<Esc>", "<End><Home><Esc>"}) {
    auto s = NewSession(keys);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
    EXPECT_EQ(Window(*s), Expected(rows)) << keys;
  }
  auto s = NewSession("<snap " + dir_ + "/hit.png><Esc><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "line 01"));
  EXPECT_EQ(Window(ReadPngPixels(dir_ + "/hit.png")), Expected(rows, 5, {0}));
}

}  // namespace
}  // namespace talpa::lttest

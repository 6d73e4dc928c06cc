// The viewer's mouse map, small windows, the window's background and the
// limits of the search.

#include "livetext/livetext_state.h"
#include "livetext_fixture.h"
#include "platform/platform.h"

namespace talpa::lttest {
namespace {

// The middle row of mode 16, where the viewer keeps the pointer.
constexpr int kCenterY = 174;

TEST_F(LiveTextTest, MouseScrollsClicksAndOpensHelp) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  const std::string below = std::to_string(kCenterY + 9);
  const std::string edge = std::to_string(kCenterY + 8);
  const std::string above = std::to_string(kCenterY - 9);
  struct Case {
    const char* name;
    std::string keys;
    int first_row;
  };
  const Case cases[] = {
      {"nine pixels below scrolls one line", "<move 100 " + below + "><wait 200><Esc>", 2},
      {"eight pixels below does nothing", "<move 100 " + edge + "><wait 200><Esc>", 1},
      {"each further move below scrolls once more",
       "<move 100 " + below + "><wait 100><move 100 " + below + "><wait 100><Esc>", 3},
      {"nine pixels above scrolls up", "<Down><Down><Down><move 100 " + above + "><wait 200><Esc>",
       3},
      {"left button is Down", "<click 100 174><wait 100><Esc>", 2},
      {"middle button opens help", "<mclick 100 174>x<Down><Esc>", 2},
      {"held left button keeps scrolling", "<buttons 100 174 1><wait 400><move 100 174><Esc>", 36},
  };
  for (const Case& c : cases) {
    auto s = NewSession(c.keys, {}, 16, /*mouse=*/true);
    ASSERT_GT(s->pointer.MouseButtons, 0);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.name;
    EXPECT_EQ(Window(*s), Expected(Rows(c.first_row, c.first_row + 4))) << c.name;
  }
  auto r = NewSession("<rclick 100 174>", {}, 16, /*mouse=*/true);
  ASSERT_TRUE(RunTv(*r, "TEXT.TXT"));
  EXPECT_TRUE(r->livetext.Closed);
}

TEST_F(LiveTextTest, TwoRowWindowPageDownAfterALineMovementStays) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  struct Case {
    std::string keys;
    int first_row;
  };
  const Case cases[] = {{"<Down><PgDn><Esc>", 2}, {"<PgDn><Esc>", 2}, {"<PgDn><PgDn><Esc>", 3}};
  for (const Case& c : cases) {
    auto s = NewSession(c.keys);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "", kX1, kY1, kX2, kY1 + 2 * 15)) << c.keys;
    EXPECT_EQ(Window(*s), Expected(Rows(c.first_row, c.first_row + 1), 2)) << c.keys;
  }
}

TEST_F(LiveTextTest, BackgroundIsThePixelFourInFromTheTopLeftCorner) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 2));
  auto s = NewSession("<Esc>");
  Gfx& g = s->gfx;
  GfxSetColor(g, 2);
  GfxFillRect(g, kX1, kX2, kY1, kY2);
  GfxSetColor(g, 5);
  GfxPoint(g, kX1 + 4, kY1 + 4);
  GfxSetColor(g, 15);
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT"));
  // Right of the short rows and all of the empty rows below the text.
  for (const int y : {kY1 + 1, kY1 + 20, kY1 + 40, kY2 - 1}) {
    EXPECT_EQ(GfxGetPixel(g, kX2 - 2, y), 5) << y;
  }
  EXPECT_EQ(GfxGetPixel(g, kX1 + 4, kY1 + 50), 5);
}

// Where the search stops, and which rows it highlights.
TEST_F(LiveTextTest, SearchFindsOnlyWhatItsLinesHold) {
  const std::string before = NumberedLines(1, 9);
  const std::string after = NumberedLines(11, 40);
  struct Case {
    const char* name;
    std::string line10;  // line 10 of the text
    std::string phrase;
    int x2;
    bool stops;        // the scan waits at line 10
    bool highlighted;  // and line 10's row (row 0) is highlighted
  };
  const std::string dots85(85, '.');
  const Case cases[] = {
      {"hit within 80 characters", "Line 10 needle", "NEEDLE", 639, true, true},
      {"hit in characters 81 to 100", dots85 + "needle", "needle", 639, true, false},
      {"hit beyond the right edge", "Line 10 ......... needle", "needle", kX1 + 80, true, false},
      {"letters outside a to z keep their case", "caf\x82", "CAF\x90", 639, false, false},
      {"other letters match exactly", "caf\x82", "CAF\x82", 639, true, true},
  };
  for (const Case& c : cases) {
    test::WriteFile("TEXT.TXT", before + c.line10 + "\r\n" + after);
    const std::string snap = dir_ + "/hit.png";
    // At a hit the snapshot shows it and Esc ends the search; without one the
    // Esc ends the viewer, and the snapshot is taken at the key loop.
    auto s = NewSession("<snap " + snap + "><Esc><Esc>");
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, c.phrase, kX1, kY1, c.x2));
    const Pixels shot = Window(ReadPngPixels(snap), 5, kX1, kY1, c.x2);
    const int first = c.stops ? 10 : 36;
    std::vector<std::string> rows = Rows(first, first + 4);
    if (c.stops) {
      // The rows as the window cuts them: 8 pixels a character.
      const std::size_t fits = static_cast<std::size_t>((c.x2 - kX1) / 8);
      rows[0] = c.line10.substr(0, std::min<std::size_t>(fits, 100));
      for (std::string& r : rows) r = r.substr(0, std::min(r.size(), fits));
    }
    EXPECT_EQ(shot,
              Expected(rows, 5, c.highlighted ? std::set<int>{0} : std::set<int>{}, kX1, kY1, c.x2))
        << c.name;
  }
}

TEST_F(LiveTextTest, FilesLastByteIsNeverSearched) {
  struct Case {
    std::string phrase;
    bool found;
  };
  const Case cases[] = {{"find m", true}, {"find me", false}, {"e", true}};
  for (const Case& c : cases) {
    test::WriteFile("TEXT.TXT", NumberedLines(1, 40) + "find me");
    // A hit waits for a key: the one Esc then ends the search, and the
    // viewer waits until the input runs out.
    auto s = NewSession("<Esc>");
    EXPECT_EQ(RunTv(*s, "TEXT.TXT", 0, c.phrase), !c.found) << c.phrase;
  }
}

// A phrase handed to the viewer that its own search cannot find (here in the
// file's last byte, which the presentation-wide search does read) still
// leaves the text's last page on the screen, not an empty window; so does
// the end of a scan that went on past the last hit.
TEST_F(LiveTextTest, PhraseNotFoundAtOpeningShowsTheLastPage) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40) + "find me");
  const std::string snap = dir_ + "/open.png";
  auto s = NewSession("<snap " + snap + "><Esc>");
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "find me"));
  std::vector<std::string> rows = Rows(37, 40);
  rows.push_back("find me");
  EXPECT_EQ(Window(ReadPngPixels(snap)), Expected(rows));
  EXPECT_EQ(Window(*s), Expected(rows));
  // Enter at the only hit: the scan goes on to the end, and the last page
  // replaces the highlighted one.
  auto t = NewSession("<Enter><snap " + snap + "><Esc>");
  ASSERT_TRUE(RunTv(*t, "TEXT.TXT", 0, "line 20"));
  EXPECT_EQ(Window(ReadPngPixels(snap)), Expected(rows));
}

// Windows of four or more rows show the hit on row (rows div 2) - 2,
// smaller ones on their last row.
TEST_F(LiveTextTest, HitRowDependsOnTheWindowHeight) {
  struct Case {
    int rows;
    int first_row;  // of the window showing the hit on line 20
  };
  const Case cases[] = {{1, 20}, {2, 19}, {3, 18}, {4, 20}, {5, 20}, {6, 19}, {9, 18}};
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  for (const Case& c : cases) {
    const std::string snap = dir_ + "/hit.png";
    auto s = NewSession("<snap " + snap + "><Esc><Esc>");
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 0, "line 20", kX1, kY1, kX2, kY1 + c.rows * 15)) << c.rows;
    const int row_count = std::min(c.rows, 5);
    EXPECT_EQ(Window(ReadPngPixels(snap)), Expected(Rows(c.first_row, c.first_row + row_count - 1),
                                                    row_count, {20 - c.first_row}))
        << c.rows;
  }
}

TEST_F(LiveTextTest, AutoDemoLeavesTheLastPageStandingForOneLinePause) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 12));
  Options o;
  o.linger_ms = 600000;
  auto s = NewSession("", o);
  s->display.AutoDemo = true;
  const uint64_t start = NowMs(s->platform);
  // Speed 1: two seconds a line; seven lines down reach the last page (8 to 12).
  ASSERT_TRUE(RunTv(*s, "TEXT.TXT", 1));
  const uint64_t took = NowMs(s->platform) - start;
  EXPECT_GE(took, 7u * 2000u);
  EXPECT_LT(took, 8u * 2000u);
  EXPECT_EQ(Window(*s), Expected(Rows(8, 12)));
}

// Each speed's pause per tick (its base div 50) and ticks per line; every
// poll without input lets one more millisecond pass.
TEST_F(LiveTextTest, AutoScrollSpeedsTakeTheirTimeALine) {
  struct Case {
    int speed;
    uint64_t ms_per_line;
  };
  const Case cases[] = {{1, 50 * 41}, {2, 50 * 21}, {3, 50 * 11}, {4, 50 * 6}, {5, 41 * 3},
                        {6, 41 * 2},  {7, 41 * 1},  {8, 41 * 1},  {9, 41 * 1}};
  test::WriteFile("TEXT.TXT", NumberedLines(1, 12));
  for (const Case& c : cases) {
    Options o;
    o.linger_ms = 600000;
    auto s = NewSession("", o);
    s->display.AutoDemo = true;
    const uint64_t start = NowMs(s->platform);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT", c.speed)) << c.speed;
    // Seven lines down, each followed by its pause: the last page stands one.
    EXPECT_EQ(NowMs(s->platform) - start, 7 * c.ms_per_line) << c.speed;
  }
}

// Esc or the right button that answers a prompt of the viewer ends that
// prompt only; the viewer goes on.
TEST_F(LiveTextTest, EscInAPromptDoesNotEndTheViewer) {
  test::WriteFile("TEXT.TXT", NumberedLines(1, 40));
  struct Case {
    const char* name;
    std::string keys;
    PrinterStatusOverride status;
  };
  const Case cases[] = {
      {"phrase prompt, nothing typed", "F<Esc>", PrinterStatusOverride::kReady},
      {"phrase prompt, text typed", "Sab<Esc>", PrinterStatusOverride::kReady},
      {"printer out of paper", "Py<Esc>", PrinterStatusOverride::kPaper},
      {"printer problem", "Py<Esc>", PrinterStatusOverride::kProblem},
      {"printing declined", "P<Esc>", PrinterStatusOverride::kReady},
  };
  for (const Case& c : cases) {
    Options o;
    o.printer_status = c.status;
    o.printer_path = dir_ + "/printer.out";
    auto s = NewSession("<Down>" + c.keys + "<Down><Esc>", o);
    ASSERT_TRUE(RunTv(*s, "TEXT.TXT")) << c.name;
    EXPECT_EQ(Window(*s), Expected(Rows(3, 7))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(o.printer_path)) << c.name;
  }
}

}  // namespace
}  // namespace talpa::lttest

// Hot spots, jumps and playing a screen.

#include <cstdio>
#include <string>
#include <vector>

#include "script_fixture.h"
#include "support/png_reader.h"

namespace talpa::test {
namespace {

// Plays small scripts in a headless session and checks which screen comes next when clicks, keys,
// J lines or stored spots decide it. A test writes the target files, starts a session whose
// scripted input is fixed in advance, and plays T.SCR. It then reads the outcome from the script
// state and from pixels. Start must come before Play, since Play works on the session that Start
// creates.
class HotSpotTest : public ScriptTest {
 protected:
  // Each target screen marks itself with a point at a distinct x.
  void WriteTargets() {
    // O sets the drawing colour and P plots a point, so screen n leaves a pixel of colour n at (n,
    // 0).
    Write("A.SCR", "O1\rP1 0\r");
    Write("B.SCR", "O2\rP2 0\r");
    Write("C.SCR", "O3\rP3 0\r");
  }
};

TEST_F(HotSpotTest, ClickSelectsSpotEdgesIncluded) {
  struct Case {
    const char* keys;
    const char* played;
    int marker_x;
  };
  const Case cases[] = {
      {"<click 100 100>", "A.SCR", 1},                 // top left corner
      {"<click 200 150>", "A.SCR", 1},                 // bottom right corner
      {"<click 201 150><click 300 300>", "B.SCR", 2},  // outside every spot: ignored
      {"<click 99 120><click 250 120>", "C.SCR", 3},   // overlap: the later spot wins
      {"<rclick 150 120>", "A.SCR", 1},                // a right click follows the spot
      {"<Esc>", "B.SCR", 2},                           // Esc at the centre (319, 174)
      {"<Enter>", "B.SCR", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session& s = Start(16, c.keys);
    WriteTargets();
    // The centre (319, 174) lies in two of these spots: C.SCR's 250 to 400 by 100 to 200, and
    // B.SCR's 300 to 330 by 170 to 400. B.SCR is defined later, so Esc and Enter go there.
    Play(
        "j100 100 200 150 A.SCR\rj250 100 400 200 C.SCR\rj300 170 330 400 B.SCR\r"
        "j240 110 260 130 C.SCR\r");
    EXPECT_EQ(s.script.reader.ScreenName, c.played);
    EXPECT_EQ(s.script.ScreenFile, c.played);
    EXPECT_NE(Pixel(c.marker_x, 0), 0);
    EXPECT_EQ(s.script.HotSpotCount, 0);  // the target screen defined none
  }
}

TEST_F(HotSpotTest, ThirtyFirstSpotIgnored) {
  std::string script;
  for (int i = 0; i < 30; ++i) {
    const int x = i * 20;
    script += "j" + std::to_string(x) + " 0 " + std::to_string(x + 9) + " 9 A.SCR\r";
  }
  // This 31st spot covers (5, 200), the place of the first click. Were it stored, the run would
  // end in B.SCR.
  script += "j0 100 639 349 B.SCR\r";
  Session& s = Start(16, "<click 5 200><click 585 5>");
  WriteTargets();
  Write("T.SCR", script);
  s.script.reader.ScreenName = "T.SCR";
  // The count is checked after RunScript alone, because PlayScreen goes on to the target screen,
  // which leaves the count at 0.
  RunScript(s, "");
  EXPECT_EQ(s.script.HotSpotCount, 30);
  // Spots are numbered from 1, so the thirtieth begins at 29 * 20 = 580 and the second click, at x
  // 585, falls inside it.
  EXPECT_EQ(s.script.HotSpots[30].x1, 580);
  PlayScreen(s, "");
  EXPECT_EQ(s.script.reader.ScreenName, "A.SCR");  // the first click hit nothing
}

TEST_F(HotSpotTest, TargetCutTo18Characters) {
  Session& s = Start();
  s.script.reader.CommandLine = "j1 2 3 4 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // ParsePos counts from 1, so 2 is the first character after the command letter.
  s.script.reader.ParsePos = 2;
  s.script.HotSpotCount = 0;
  DispatchCommand(s, "");
  EXPECT_EQ(s.script.HotSpots[1].target, "ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(s.script.HotSpots[1].y2, 4);
}

TEST_F(HotSpotTest, JumpAfterTheRestOfTheScript) {
  Session& s = Start();
  Write("NEXT.SCR", "P20 20\r");
  Play("J NEXT.SCR\rRF0 0 9 9\rwv\r");
  EXPECT_EQ(Pixel(5, 5), 15);  // drawn after the jump line, kept by wv
  EXPECT_EQ(Pixel(20, 20), 15);
  EXPECT_EQ(s.script.reader.ScreenName, "NEXT.SCR");
}

TEST_F(HotSpotTest, JumpToStopAndToMissingScreen) {
  {
    Session& s = Start();
    Play("RF0 0 9 9\rwv\rJ STOP\r");
    EXPECT_EQ(s.script.reader.ScreenName, "STOP");
    EXPECT_EQ(Pixel(5, 5), 15);  // kept by wv: STOP returns before anything else
  }
  {
    Session& s = Start();
    Play("RF0 0 9 9\rJ STOP\r");
    EXPECT_EQ(CountAll(15), 0);  // cleared
    EXPECT_EQ(s.script.reader.ScreenName, "STOP");
  }
  {
    Session& s = Start();
    Write("stop", "RF0 0 9 9\r");
    Play("J stop\r");  // lower case is a file name
    EXPECT_EQ(Pixel(5, 5), 15);
    EXPECT_EQ(s.script.reader.ScreenName, "stop");
  }
  {
    Session& s = Start();
    // Without wv the box is wiped on the way to the next screen, even though that screen has no
    // file. The missing name still becomes the current one.
    Play("RF0 0 9 9\rJ GONE.SCR\r");
    EXPECT_EQ(CountAll(15), 0);
    EXPECT_EQ(s.script.reader.ScreenName, "GONE.SCR");
    EXPECT_EQ(s.script.ScreenFile, "GONE.SCR");
  }
}

TEST_F(HotSpotTest, SpotReplacesJumpAndChainsFurther) {
  Session& s = Start(16, "<click 5 5><click 5 5>");
  WriteTargets();
  Write("D.SCR", "j0 0 9 9 C.SCR\r");
  // The first click takes the spot to D.SCR instead of the jump to A.SCR, and the second takes
  // D.SCR's own spot to C.SCR.
  Play("J A.SCR\rj0 0 9 9 D.SCR\r");
  EXPECT_EQ(s.script.reader.ScreenName, "C.SCR");
  EXPECT_EQ(Pixel(3, 0), 3);
}

TEST_F(HotSpotTest, AutoDemoNeitherWaitsNorJumps) {
  Session& s = Start();  // no input: a wait would end the run
  WriteTargets();
  s.display.AutoDemo = true;
  Play("j0 0 639 349 A.SCR\rJ B.SCR\rP9 9\r");
  EXPECT_EQ(Pixel(9, 9), 15);
  // The jump's target is stored as the next name, but B.SCR is not drawn: its point at (2, 0)
  // stays 0.
  EXPECT_EQ(s.script.reader.ScreenName, "B.SCR");
  EXPECT_EQ(Pixel(2, 0), 0);
}

TEST_F(HotSpotTest, PointerStartsAtTheCentre) {
  // Mode 18 is 640 by 480, so the centre is (639 / 2, 479 / 2) = (319, 239) in whole numbers. The
  // spot is that single pixel, so a pointer one pixel off would miss it.
  Session& s = Start(18, "<Enter>");
  Play("j319 239 319 239 A.SCR\r");
  WriteTargets();
  EXPECT_EQ(s.script.reader.ScreenName, "A.SCR");
}

TEST_F(HotSpotTest, NoEndWaitFlagIsPerScreen) {
  Session& s = Start();
  Play("u\r");
  EXPECT_TRUE(s.script.NoEndWait);
  Play("P1 1\r");
  EXPECT_FALSE(s.script.NoEndWait);
}

TEST_F(HotSpotTest, SingleScreenSnapshot) {
  Write("PIC.SCR", "O4\rRF10 10 19 19\rO2\rT2\rL0 100 639 100\r");
  const std::string snap = dir_ + "/snap.png";
  const RunResult r =
      RunTalpa({"--headless", "--keys", "<Enter>", "--snapshot", snap, "PIC.SCR"}, dir_);
  EXPECT_EQ(r.exit_code, 0);
  const auto rows = test::ReadIndexedRows(snap);
  ASSERT_EQ(rows.size(), 350u);
  ASSERT_EQ(rows[0].size(), 640u);
  int red = 0, green = 0;
  for (const auto& row : rows) {
    for (uint8_t p : row) {
      red += p == 4;
      green += p == 2;
    }
  }
  // Both corners belong to the box: 10 to 19 is ten pixels each way, 100 in all.
  EXPECT_EQ(red, 100);
  EXPECT_EQ(rows[15][15], 4);
  // The three strokes are rows 99, 100 and 101, each the full 640 wide.
  EXPECT_EQ(green, 640 * 3);  // T2 draws three strokes
  EXPECT_EQ(rows[99][0], 2);
  EXPECT_EQ(rows[101][639], 2);
}

}  // namespace
}  // namespace talpa::test

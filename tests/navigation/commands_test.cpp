// The menu commands on their own: Quit's answers, Help, the Auto question and
// the goto prompt in a narrow mode.
#include <limits>
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "navigation/menu_commands.h"

namespace talpa::navtest {
namespace {

// Calls the Quit, Help, Auto and goto commands directly, without the menu that normally leads to
// them. The scripted keys passed to Start supply the answers, and the tests then read the result
// from the return value, the navigation state or the pixels. Help and Auto both leave 100 in
// MenuChoice, the value for which ReplaysScreen answers false.
class CommandsTest : public NavTest {};

TEST_F(CommandsTest, QuitAnswers) {
  struct Case {
    const char* keys;
    bool yes;
  };
  // A left click counts as yes and a right click as no. Other keys leave the question open: in the
  // xq1 case it is the Enter after three ignored keys that answers.
  const Case cases[] = {
      {"y", true},          {"Y", true},      {"<Enter>", true}, {"<click 5 5>", true},
      {"n", false},         {"N", false},     {"<Esc>", false},  {"<rclick 5 5>", false},
      {"xq1<Enter>", true}, {"<F1>n", false},
  };
  for (const Case& c : cases) {
    Session& s = Start(16, c.keys);
    EXPECT_EQ(ConfirmQuit(s), c.yes) << c.keys;
  }
}

TEST_F(CommandsTest, HelpClosesOnAnyKeyOrClickAndPutsTheScreenBack) {
  for (const char* keys : {"x", "<Enter>", "<click 5 5>", "<rclick 5 5>", "<F3>"}) {
    Session& s = Start(16, keys);
    GfxSetColor(s.gfx, 5);
    GfxFillRect(s.gfx, 100, 500, 50, 300);
    const std::vector<uint8_t> before = s.platform.video.pixels;
    // Starts from another choice, so that the 100 below can only have been set by ShowHelp.
    s.nav.MenuChoice = 3;
    ShowHelp(s);
    EXPECT_EQ(s.nav.MenuChoice, 100) << keys;
    EXPECT_EQ(s.platform.video.pixels, before) << keys;
  }
}

TEST_F(CommandsTest, DisplayTimeInPolls) {
  struct Case {
    const char* keys;
    int32_t ticks;
  };
  // A second is 50 ticks: 2 gives 100, and hexadecimal $A, which is 10, gives 500. Text that is no
  // 32-bit number falls back to 15 * 50 = 750. 100000000 does fit, but times 50 it is 5000000000,
  // beyond int32_t, so the result stops at the maximum. Zero and negative numbers pass through
  // unchanged in sign.
  const Case cases[] = {
      {"2<Enter>", 100},
      {"<Enter>", 750},  // no number: 15 seconds
      {"abc<Enter>", 750},
      {"0<Enter>", 0},
      {"-1<Enter>", -50},
      {"$A<Enter>", 500},
      {"99999999999<Enter>", 750},                                // beyond 32 bits
      {"100000000<Enter>", std::numeric_limits<int32_t>::max()},  // saturated, not wrapped
  };
  for (const Case& c : cases) {
    Session& s = Start(16, c.keys);
    AskDisplayTime(s);
    EXPECT_EQ(s.nav.AutoTicks, c.ticks) << c.keys;
  }
}

TEST_F(CommandsTest, AutoStartedOnTheLastScreenBeginsWithTheFirst) {
  // The key arrives during the first pause, after the first screen played.
  Session& s = Start(16, "2<Enter><wait 100>x");
  s.nav.ScreenCount = 3;
  for (int k = 1; k <= 3; ++k) s.nav.ScreenList[k] = "S" + std::to_string(k);
  // The last of three screens, so the demonstration has to go round to S1 at once instead of
  // ending or repeating S3.
  s.nav.CurrentScreen = 3;
  AutoDemonstration(s);
  EXPECT_FALSE(s.display.AutoDemo);
  EXPECT_EQ(s.nav.MenuChoice, 100);
  EXPECT_EQ(s.nav.CurrentScreen, 1);
  EXPECT_EQ(s.script.reader.ScreenName.str(), "S1");
}

TEST_F(CommandsTest, GotoPromptIsShortOnANarrowScreen) {
  struct Case {
    int mode;
    bool narrow;
  };
  // The same prompt in both widths: the narrow one must leave nothing in the text colour from x 4
  // + 13 * 8 = 108 on, the wide one must have more text there.
  for (const Case c : {Case{4, true}, Case{16, false}}) {
    Session& s = Start(c.mode, "<snap " + dir_ + "/p.png><Esc>");
    ASSERT_EQ(s.display.NarrowScreen, c.narrow);
    s.nav.ScreenCount = 3;
    s.nav.CurrentScreen = 2;
    GotoScreen(s);
    EXPECT_EQ(s.nav.CurrentScreen, 2);
    const auto rows = test::ReadIndexedRows(dir_ + "/p.png");
    // Stops here on a missing snapshot, since the loop below indexes the rows directly.
    ASSERT_FALSE(rows.empty());
    // Text pixels of the status line right of "Type number: " (13 characters from x 4).
    int beyond = 0;
    const int text = s.display.Scheme.BarText;
    for (int y = 0; y <= s.display.LineHeight; ++y)
      for (int x = 4 + 13 * 8; x < static_cast<int>(rows[y].size()); ++x)
        beyond += rows[y][x] == text;
    if (c.narrow) {
      EXPECT_EQ(beyond, 0) << c.mode;
    } else {
      EXPECT_GT(beyond, 50) << c.mode;
    }
  }
}

}  // namespace
}  // namespace talpa::navtest

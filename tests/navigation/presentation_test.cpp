// Whole presentations through the binary: the screens played (from the sound
// log), what is on display at the end (the snapshot) and the resume file.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace talpa::navtest {
namespace {

using Played = std::vector<int>;

class PresentationTest : public NavTest {};

TEST_F(PresentationTest, FirstMenuAtTheTopLeftWithThePointerOverRes) {
  WritePresentation(3);
  // Without a mouse the arrow is part of the frame (the exit hides it, so the
  // frame is taken while the menu waits).
  Run run = RunKeys("<snap " + dir_ + "/menu.png>", {"--no-mouse"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.played, Played{1});
  run.snapshot = test::ReadIndexedRows(dir_ + "/menu.png");
  ASSERT_EQ(run.snapshot.size(), 350u);
  // The box: x 0..37, y 15..194, just below the 15-pixel status line.
  EXPECT_EQ(run.Pixel(0, 15), 15);
  EXPECT_EQ(run.Pixel(36, 15), 15);
  EXPECT_EQ(run.Pixel(37, 16), 8);
  EXPECT_EQ(run.Pixel(20, 194), 8);
  EXPECT_EQ(run.Pixel(35, 17), 3);
  EXPECT_EQ(run.Pixel(35, 192), 3);
  EXPECT_EQ(run.Pixel(20, 14), 0);
  EXPECT_EQ(run.Pixel(20, 195), 0);
  EXPECT_EQ(run.Pixel(38, 100), 0);
  // The arrow's tip at the centre (19, 105), inside "Res " (y 95..114).
  EXPECT_EQ(run.Pixel(19, 105), 0);
  EXPECT_EQ(run.Pixel(20, 106), 15);
  EXPECT_EQ(run.Pixel(21, 107), 15);
  EXPECT_EQ(run.Pixel(22, 108), 15);
  EXPECT_EQ(run.Pixel(kMarkX, kMarkY), 1);
  EXPECT_FALSE(Exists("resume"));  // written only when the viewer quits
}

TEST_F(PresentationTest, KeysAndClicksMoveThroughTheList) {
  struct Case {
    const char* keys;
    Played played;
    int shown;  // the screen under the menu at the end
  };
  const Case cases[] = {
      {"N", {1, 2}, 2},
      {"nnB", {1, 2, 3, 2}, 2},
      {"B", {1, 1}, 1},                              // no wrap-around at the start
      {"NNNNNN", {1, 2, 3, 4, 5, 5, 5}, 5},          // nor at the end
      {"X", {1, 1}, 1},                              // an unlisted key plays the screen again
      {"5N", {1, 2}, 2},                             // a digit keeps the menu open
      {"<move 19 65><Enter><Enter>", {1, 2, 3}, 3},  // Enter on Next, then again
      {"<click 19 65><Enter>", {1, 2, 3}, 3},        // the pointer reopens over Next
      {"<click 19 45>", {1, 1}, 1},                  // Back
      {"<click 19 105>", {1, 1}, 1},                 // Res without a resume file
      {"<click 100 100>", {1, 1}, 1},                // outside the items
      {"<click 0 65>", {1, 1}, 1},                   // the left edge column is no item
      {"<click 37 65>", {1, 2}, 2},                  // the right edge column is
      {"<click 19 25>x", {1}, 1},                    // Help: no replay
      {"Hx", {1}, 1},
      {"<F1><click 5 5>", {1}, 1},
      {";<rclick 5 5>", {1}, 1},
      {"<mclick 19 65>x", {1}, 1},               // the middle button is Help
      {"<click 19 85><click 200 100>", {1}, 1},  // Move: no replay
      {"M<click 200 100>N", {1, 2}, 2},
      {"<click 19 145><Esc>", {1, 1}, 1},  // Goto abandoned
      {"<click 19 165><Esc>", {1, 1}, 1},  // Find abandoned
      {"<click 19 185>n", {1, 1}, 1},      // Quit answered no
      {"<Esc>n", {1, 1}, 1},
      {"<Esc><rclick 5 5>", {1, 1}, 1},
      {"Q<Esc>", {1, 1}, 1},
  };
  for (const Case& c : cases) {
    WritePresentation(5);
    const Run run = RunKeys(c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.keys;
    EXPECT_EQ(run.played, c.played) << c.keys;
    EXPECT_EQ(run.Pixel(kMarkX, kMarkY), c.shown) << c.keys;
    EXPECT_FALSE(Exists("resume")) << c.keys;
  }
}

TEST_F(PresentationTest, JumpsInsideAScreenLeaveTheListPositionAlone) {
  struct Case {
    const char* screen2;  // screen 2 hands over to "other", a screen not in the list
    const char* keys;
  };
  const Case cases[] = {
      {"j0 20 639 349 other\r", "N<click 320 200>N"},
      {"J other\r", "NN"},
  };
  for (const Case& c : cases) {
    WritePresentation(4);
    Write("S2", MarkedScreen(2) + c.screen2);
    Write("other", "S2995 10\rO9\rRF300 100 400 200\r");  // tone 2995: no list screen
    const Run run = RunKeys(c.keys);
    EXPECT_EQ(run.played, (Played{1, 2, 0, 3})) << c.screen2;
    EXPECT_EQ(run.Pixel(kMarkX, kMarkY), 3) << c.screen2;
  }
}

TEST_F(PresentationTest, QuitWritesTheScreenShownToTheResumeFile) {
  struct Case {
    const char* keys;
    const char* resume;
  };
  const Case cases[] = {
      {"<Esc>y", "1\r\n"},
      {"NNN<Esc>Y", "4\r\n"},
      {"NNQ<Enter>", "3\r\n"},
      {"N<click 19 185>y", "2\r\n"},
      {"<rclick 300 300><click 5 5>", "1\r\n"},
      {"NNNNNNNNQy", "5\r\n"},
  };
  for (const Case& c : cases) {
    WritePresentation(5);
    std::filesystem::remove(dir_ + "/resume");
    const Run run = RunKeys(c.keys);
    EXPECT_EQ(run.exit_code, 0) << c.keys;
    EXPECT_EQ(Read("resume"), c.resume) << c.keys;
  }
}

TEST_F(PresentationTest, ResContinuesFromTheResumeFile) {
  struct Case {
    const char* file;
    Played played;
  };
  const Case cases[] = {
      {"7\r\n", {1, 5}},  // beyond a list of 5
      {"0\r\n", {1, 1}},
      {"word\r\n", {1, 1}},
      {"3\r\n", {1, 3}},
      {"99999999999999999999\r\n", {1, 1}},
      // Spaces before the number are skipped, a tab is not: no number.
      {"  4\r\n", {1, 4}},
      {"\t4\r\n", {1, 1}},
      {" \t4\r\n", {1, 1}},
      {"4 \r\n", {1, 1}},
      {"4", {1, 4}},
      {"", {1, 1}},
  };
  for (const Case& c : cases) {
    WritePresentation(5);
    Write("resume", c.file);
    const Run run = RunKeys("R");
    EXPECT_EQ(run.played, c.played) << c.file;
    // Enter over the pointer's start place, "Res ", does the same.
    EXPECT_EQ(RunKeys("<Enter>").played, c.played) << c.file;
  }
}

TEST_F(PresentationTest, ARefusedResumeWriteKeepsTheOldFile) {
  WritePresentation(5);
  Write("resume", "5\r\n");
  // The whole run on a disk that takes no more than two bytes of a file.
  const auto r = test::RunCommand("/bin/sh",
                                  {"-c", "trap '' XFSZ; exec prlimit --fsize=2 \"$0\" \"$@\"",
                                   TALPA_BINARY, "--headless", "--keys", "NN<Esc>y"},
                                  dir_);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Read("resume"), "5\r\n");
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    EXPECT_EQ(e.path().filename().string().rfind("resume.", 0), std::string::npos)
        << "left behind: " << e.path();
  }
  // Once the disk takes it again, the new number replaces the old.
  RunKeys("NN<Esc>y");
  EXPECT_EQ(Read("resume"), "3\r\n");
}

TEST_F(PresentationTest, GotoReadsUpToFiveDigits) {
  struct Case {
    const char* keys;
    int shown;
  };
  const Case cases[] = {
      {"G17<Enter>", 17},
      {"G123456<Bksp><Bksp><Bksp><Bksp>7<Enter>", 17},  // the sixth digit was dropped
      {"G1<Bksp><Bksp>2<Enter>", 2},
      {"G0<Enter>", 1},
      {"G999<Enter>", 20},
      {"NNG<Enter>", 3},  // nothing typed: unchanged
      {"NNG5<Esc>", 3},   // abandoned
      {"NNG5Q", 3},
      {"G3q<Enter>", 3},              // only a capital Q abandons
      {"G1x2<Enter>", 12},            // other characters are ignored
      {"G<click 19 65>4<Enter>", 4},  // the mouse plays no part
  };
  for (const Case& c : cases) {
    WritePresentation(20);
    Write("goto", "S" + std::to_string(kGotoTone) + " 10\rO0\r");
    const Run run = RunKeys(c.keys);
    ASSERT_FALSE(run.played.empty()) << c.keys;
    EXPECT_EQ(run.played.back(), c.shown) << c.keys;
    EXPECT_EQ(run.Pixel(kMarkX, kMarkY), c.shown % 16) << c.keys;
    // The goto screen was played before the prompt.
    int gotos = 0;
    for (int p : run.played) gotos += p == -1;
    EXPECT_EQ(gotos, 1) << c.keys;
  }
}

TEST_F(PresentationTest, GotoScreenFromTheSecondParameter) {
  WritePresentation(5);
  Write("mygoto", "S" + std::to_string(kGotoTone) + " 10\rO0\r");
  Write("goto", "S2999 10\rO0\r");
  const Run run = RunKeys("G4<Enter>", {"talpa.cfg", "mygoto"});
  EXPECT_EQ(run.played, (Played{1, -1, 4}));
}

TEST_F(PresentationTest, MissingOrDirectoryGotoScreenLeavesAnEmptyScreen) {
  WritePresentation(5);
  EXPECT_EQ(RunKeys("G<snap " + dir_ + "/g.png>2<Enter>").played, (Played{1, 2}));
  std::filesystem::create_directory(dir_ + "/goto");
  const Run run = RunKeys("G<snap " + dir_ + "/g.png>2<Enter>");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.played, (Played{1, 2}));
  const auto prompt = test::ReadIndexedRows(dir_ + "/g.png");
  ASSERT_EQ(prompt.size(), 350u);
  // An erased screen under the status line's prompt.
  EXPECT_EQ(prompt[kMarkY][kMarkX], 0);
  EXPECT_EQ(prompt[5][2], 3);  // the status line's BarBack
}

TEST_F(PresentationTest, AutoDemonstrationPausesAndWraps) {
  WritePresentation(5);
  // 2 seconds: 100 polls of 18 ms each (and 1 ms per empty poll) per screen.
  Run run = RunKeys("A2<Enter><wait 5000>x");
  EXPECT_EQ(run.played, (Played{1, 2, 3, 4}));
  ASSERT_EQ(run.tone_ms.size(), 4u);
  for (int i = 2; i < 4; ++i) {
    const long gap = run.tone_ms[i] - run.tone_ms[i - 1];
    EXPECT_GE(gap, 1850) << gap;
    EXPECT_LE(gap, 2000) << gap;
  }
  // The menu opens over the last screen without playing it again; Next goes on.
  EXPECT_EQ(run.Pixel(kMarkX, kMarkY), 4);
  EXPECT_EQ(RunKeys("A2<Enter><wait 5000>xN").played, (Played{1, 2, 3, 4, 5}));

  // 0 seconds: back to back, wrapping from the last screen to the first.
  run = RunKeys("NNNA0<Enter><wait 300>x");
  ASSERT_GT(run.played.size(), 12u);
  EXPECT_EQ(run.played[4], 5);
  for (std::size_t i = 5; i < run.played.size(); ++i)
    EXPECT_EQ(run.played[i], run.played[i - 1] % 5 + 1) << i;

  // An answer that is no number gives 15 seconds: 750 polls.
  run = RunKeys("A<Enter><wait 20000>x");
  ASSERT_EQ(run.played, (Played{1, 2, 3}));
  const long gap = run.tone_ms[2] - run.tone_ms[1];
  EXPECT_GE(gap, 750 * 19 - 100);
  EXPECT_LE(gap, 750 * 19 + 200);

  // A click stops it too; the Auto item by the pointer does the same.
  EXPECT_EQ(RunKeys("<click 19 125>0<Enter><wait 100><click 300 300>N").played.back(),
            RunKeys("<click 19 125>0<Enter><wait 100><click 300 300>").played.back() % 5 + 1);
}

TEST_F(PresentationTest, HelpShowsItsBoxAndPutsTheScreenBack) {
  WritePresentation(3);
  const Run run = RunKeys("H<snap " + dir_ + "/help.png>x");
  EXPECT_EQ(run.played, Played{1});
  const auto help = test::ReadIndexedRows(dir_ + "/help.png");
  ASSERT_EQ(help.size(), 350u);
  // The box face covers the screen's mark at the centre; afterwards it is back.
  int face = 0;
  for (int y = 100; y < 250; ++y)
    for (int x = 250; x < 390; ++x) face += help[y][x] == 3;
  EXPECT_GT(face, 100 * 100);
  EXPECT_EQ(run.Pixel(kMarkX, kMarkY), 1);
  EXPECT_EQ(run.Pixel(320, 220), 0);
}

TEST_F(PresentationTest, BadListsEndTheRunQuietly) {
  std::mt19937 rng(3);
  std::string random(4000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  Write("random.cfg", random);
  Write("empty.cfg", "\r\n\r\n");
  std::filesystem::create_directory(dir_ + "/dir.cfg");
  std::filesystem::copy_file(TALPA_BINARY, dir_ + "/binary.cfg");
  for (const char* list : {"random.cfg", "binary.cfg", "empty.cfg", "dir.cfg", "missing.cfg"}) {
    const Run run = RunKeys("NNBB<Esc>y", {list});
    EXPECT_EQ(run.exit_code, 0) << list;
  }
  // The unusable ones write no resume file.
  std::filesystem::remove(dir_ + "/resume");
  for (const char* list : {"empty.cfg", "dir.cfg", "missing.cfg"}) {
    RunKeys("<Esc>y", {list});
    EXPECT_FALSE(Exists("resume")) << list;
  }
}

TEST_F(PresentationTest, NoParameterPlaysTalpaCfg) {
  WritePresentation(2);
  EXPECT_EQ(RunKeys("N").played, (Played{1, 2}));
}

}  // namespace
}  // namespace talpa::navtest

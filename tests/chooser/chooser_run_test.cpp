// The chooser through the binary, headless with scripted keys: with no FIRST
// and no talpa.cfg it lists the folder's presentations, the recent ones and
// the installed demo; the keys and the mouse choose, and the one chosen plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "navigation/chooser/chooser_layout.h"
#include "support/png_reader.h"
#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

// A one-screen presentation filling the screen with `color`.
void MakeShow(const std::string& folder, int color) {
  fs::create_directories(folder);
  WriteFile(folder + "/talpa.cfg", "FILL.SCR\r\n");
  WriteFile(folder + "/FILL.SCR", "O" + std::to_string(color) + "\rRF0 0 639 349\r");
}

// The colour at the middle of a snapshot; -1 when there is none.
int MiddleColor(const std::string& png_path) {
  const PngImage png = ReadPng(png_path);
  if (!png.ok || png.color_type != 3) return -1;
  return png.Index(static_cast<int>(png.width) / 2, static_cast<int>(png.height) / 2);
}

// Whether a message box stands over the middle of the screen: most of it in
// the box's colour (its words are dark on it), where the chooser has none.
bool BoxInTheMiddle(const std::string& png_path) {
  const PngImage png = ReadPng(png_path);
  if (!png.ok) return false;
  int boxed = 0, all = 0;
  for (int y = 165; y < 185; ++y)
    for (int x = 240; x < 400; ++x, ++all) boxed += png.Index(x, y) == 3;
  return boxed * 2 > all;
}

// Whether the snapshot shows the chooser's marker beside shown row `row`.
bool MarkerAt(const std::string& png_path, int row) {
  const PngImage png = ReadPng(png_path);
  if (!png.ok) return false;
  const int top = chooser::RowTop(row);
  for (int y = top; y < top + chooser::kRowHeight; ++y)
    for (int x = 0; x < chooser::kCellLeft; ++x)
      if (png.Index(x, y) == 15) return true;
  return false;
}

class ChooserRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(MakeTempDir("chooser")).string();
    here_ = root_ + "/here";
    // In the folder: a list of its own, a folder holding one, an archive.
    fs::create_directories(here_);
    WriteFile(here_ + "/OTHER.CFG", "B.SCR\r\n");
    WriteFile(here_ + "/B.SCR", "O2\rRF0 0 639 349\r");
    MakeShow(root_ + "/packed", 1);
    ASSERT_EQ(RunCommand("/usr/bin/tar", {"-cf", here_ + "/Shows.tar", "-C", root_ + "/packed",
                                          "talpa.cfg", "FILL.SCR"})
                  .exit_code,
              0);
    MakeShow(here_ + "/Sales", 4);
    // Not presentations: a folder without a list, a hidden one, a text.
    fs::create_directories(here_ + "/Notes");
    MakeShow(here_ + "/.hidden", 6);
    WriteFile(here_ + "/readme.txt", "hello\n");
    // Played before: one elsewhere, one gone, one listed already.
    MakeShow(root_ + "/elsewhere/Old", 5);
    fs::create_directories(root_ + "/state/talpa");
    WriteFile(root_ + "/state/talpa/recent",
              root_ + "/gone\n" + root_ + "/elsewhere/Old\n" + here_ + "/Sales\n");
    MakeShow(root_ + "/data/talpa/demo", 3);
    env_.Set("XDG_STATE_HOME", root_ + "/state");
    env_.Set("XDG_DATA_HOME", root_ + "/data");
    env_.Set("XDG_DATA_DIRS", root_ + "/no-data");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string root_, here_;
  SavedEnvironment env_;
};

TEST_F(ChooserRun, KeysAndMouseChooseWhatPlays) {
  // The rows: In here (OTHER.CFG, Sales, Shows.tar), Recent (Old), Installed (the demo).
  const int sales_y = chooser::RowTop(2) + chooser::kRowHeight / 2;
  const int heading_y = chooser::RowTop(0) + chooser::kRowHeight / 2;
  const struct {
    std::string keys;
    int color;
  } cases[] = {
      {"<Enter>", 2},
      {"<Down><Enter>", 4},
      {"<Down><Down><Enter>", 1},        // the archive
      {"<Down><Down><Down><Enter>", 5},  // over the heading to the recent one
      {"<End><Enter>", 3},
      {"<End><Home><Enter>", 2},
      {"<Down><Up><Enter>", 2},
      {"<Up><Enter>", 2},  // nothing above the first
      {"<PgDn><Enter>", 3},
      {"<End><PgUp><Enter>", 2},
      {"s<Enter>", 4},  // a first letter
      {"ss<Enter>", 1},
      {"o<Enter>", 5},  // the next beginning with it
      {"<click 100 " + std::to_string(sales_y) + ">", 4},
      {"<move 100 " + std::to_string(sales_y) + "><Enter>", 4},
      {"<click 100 " + std::to_string(heading_y) + "><Enter>", 2},  // a heading plays nothing
  };
  const std::string recent = ReadFile(root_ + "/state/talpa/recent");
  for (const auto& c : cases) {
    const std::string shot = root_ + "/shot.png";
    fs::remove(shot);
    const RunResult r =
        RunTalpa({"--headless", "--keys", c.keys + "<wait 500><snap " + shot + ">"}, here_);
    EXPECT_EQ(r.exit_code, 0) << c.keys << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.keys;
    EXPECT_EQ(MiddleColor(shot), c.color) << c.keys;
  }
  // Headless runs leave the list as it was.
  EXPECT_EQ(ReadFile(root_ + "/state/talpa/recent"), recent);
}

TEST_F(ChooserRun, EscOrTheRightButtonQuits) {
  for (const std::string keys : {"<Esc>", "<rclick 100 74>"}) {
    const std::string shot = root_ + "/quit.png";
    const RunResult r = RunTalpa({"--headless", "--snapshot", shot, "--keys", keys}, here_);
    EXPECT_EQ(r.exit_code, 0) << keys;
    EXPECT_EQ(r.err, "") << keys;
    EXPECT_NE(r.out.find("presentation player"), std::string::npos) << keys;
    // The exit snapshot is the chooser: its bars in the menu's colour, the
    // first entry chosen.
    const PngImage png = ReadPng(shot);
    ASSERT_TRUE(png.ok) << keys;
    EXPECT_EQ(png.Index(4, 4), 3) << keys;
    EXPECT_EQ(png.Index(4, static_cast<int>(png.height) - 4), 3) << keys;
    EXPECT_TRUE(MarkerAt(shot, 1)) << keys;
  }
}

TEST_F(ChooserRun, WhatCannotBePlayedIsSaidAndTheChooserStays) {
  const std::string dir = root_ + "/broken";
  fs::create_directories(dir);
  WriteFile(dir + "/Bad.zip", "not a zip at all");
  MakeShow(dir + "/Good", 4);
  // Two lists and no talpa.cfg: the folder names which.
  fs::create_directories(dir + "/Two");
  WriteFile(dir + "/Two/A.CFG", "X.SCR\r\n");
  WriteFile(dir + "/Two/B.CFG", "X.SCR\r\n");
  fs::remove_all(root_ + "/state");
  fs::remove_all(root_ + "/data");
  const RunResult r =
      RunTalpa({"--headless", "--keys",
                "<Enter><wait 200><snap " + root_ + "/box.png>x<wait 200><snap " + root_ +
                    "/after.png><End><Enter><wait 200><snap " + root_ +
                    "/box2.png>x<Up><Enter><wait 500><snap " + root_ + "/played.png>"},
               dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(BoxInTheMiddle(root_ + "/box.png")) << "no message box over the chooser";
  EXPECT_FALSE(BoxInTheMiddle(root_ + "/after.png")) << "the box stays";
  EXPECT_TRUE(MarkerAt(root_ + "/after.png", 1));
  EXPECT_TRUE(BoxInTheMiddle(root_ + "/box2.png"));
  EXPECT_EQ(MiddleColor(root_ + "/played.png"), 4);
}

TEST_F(ChooserRun, ALongListScrolls) {
  const std::string dir = root_ + "/many";
  for (int i = 1; i <= 30; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "F%02d", i);
    MakeShow(dir + "/" + name, i == 30 ? 4 : 2);
  }
  fs::remove_all(root_ + "/state");
  fs::remove_all(root_ + "/data");
  const RunResult r = RunTalpa({"--headless", "--keys",
                                "<snap " + root_ + "/first.png><End><snap " + root_ +
                                    "/last.png><Enter><wait 500><snap " + root_ + "/played.png>"},
                               dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const int rows = chooser::VisibleRows(350);
  EXPECT_TRUE(MarkerAt(root_ + "/first.png", 1));
  EXPECT_TRUE(MarkerAt(root_ + "/last.png", rows - 1)) << "the last entry is not in sight";
  EXPECT_EQ(MiddleColor(root_ + "/played.png"), 4);
}

TEST_F(ChooserRun, NothingToChooseSaysSo) {
  const std::string dir = root_ + "/empty";
  fs::create_directories(dir);
  fs::remove_all(root_ + "/state");
  fs::remove_all(root_ + "/data");
  const std::string shot = root_ + "/nothing.png";
  const RunResult r = RunTalpa({"--headless", "--snapshot", shot, "--keys", "<Enter>x<Esc>"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const PngImage png = ReadPng(shot);
  ASSERT_TRUE(png.ok);
  // Its words where the first row would be, nothing chosen.
  bool words = false;
  for (int x = chooser::kCellLeft; x < 300 && !words; ++x)
    for (int y = chooser::RowTop(0); y < chooser::RowTop(1); ++y) words |= png.Index(x, y) == 15;
  EXPECT_TRUE(words);
  EXPECT_FALSE(MarkerAt(shot, 0));
}

TEST_F(ChooserRun, OnlyWithNothingToPlayAndSomeoneToChoose) {
  // Without scripted input a headless run has nobody to choose: the line of old.
  const RunResult headless = RunTalpa({"--headless"}, here_);
  EXPECT_EQ(headless.exit_code, 0);
  EXPECT_NE(headless.err.find("no talpa.cfg in"), std::string::npos) << headless.err;
  // A talpa.cfg here is played as ever, and so is a FIRST.
  WriteFile(here_ + "/talpa.cfg", "B.SCR\r\n");
  const std::string shot = root_ + "/own.png";
  RunResult own = RunTalpa({"--headless", "--keys", "<wait 500><snap " + shot + ">"}, here_);
  EXPECT_EQ(own.exit_code, 0) << own.err;
  EXPECT_EQ(MiddleColor(shot), 2);
  own = RunTalpa({"--headless", "--keys", "<wait 500><snap " + shot + ">", "Sales"}, here_);
  EXPECT_EQ(MiddleColor(shot), 4);
  // --check and --export never ask.
  fs::remove(here_ + "/talpa.cfg");
  EXPECT_EQ(RunTalpa({"--check", "--keys", "<Enter>"}, here_).exit_code, 1);
}

}  // namespace
}  // namespace talpa::test

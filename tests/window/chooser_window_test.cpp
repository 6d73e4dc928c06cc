// The way in without a terminal, in a real window: started with nothing to
// play, from a launcher or a shell, the player shows its chooser (never a
// message box); a click or Enter plays what is chosen; and what a window
// plays is in the recent list the next time.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "navigation/chooser/chooser_layout.h"
#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

constexpr Size kEga{640, 350};
constexpr PixelAspect kEgaAspect{35, 48};

class ChooserWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    root_ = fs::canonical(MakeTempDir("chooser-window")).string();
    fs::create_directories(root_ + "/shows/Sales");
    WriteFile(root_ + "/shows/Sales/talpa.cfg", "RED.SCR\r\n");
    WriteFile(root_ + "/shows/Sales/RED.SCR", "O4\rRF0 0 639 349\r");
    fs::create_directories(root_ + "/start");
    env_ = {{"XDG_STATE_HOME", root_ + "/state"},
            {"XDG_DATA_HOME", root_ + "/no-data"},
            {"XDG_DATA_DIRS", root_ + "/no-data"}};
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  // The player's own picture of the moment, headless, in `cwd`.
  PngImage Moment(const std::string& keys, const std::string& cwd,
                  const std::vector<std::string>& params = {}) {
    const std::string shot = root_ + "/moment.png";
    std::vector<std::string> args{"--headless", "--keys", keys + "<snap " + shot + ">x"};
    args.insert(args.end(), params.begin(), params.end());
    // Set for the headless run alone: a window manager wants the machine's own.
    SavedEnvironment saved;
    for (const auto& [name, value] : env_) saved.Set(name, value);
    const RunResult r = RunTalpa(args, cwd);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadPng(shot);
  }
  std::string root_;
  std::vector<std::pair<std::string, std::string>> env_;
};

TEST_F(ChooserWindow, NothingToPlayOpensTheChooserNotAMessageBox) {
  const std::string here = root_ + "/shows";
  const PngImage chooser = Moment("", here);
  const PngImage sales = Moment("<Enter><wait 300>", here);
  ASSERT_TRUE(chooser.ok && sales.ok);
  for (const bool wm : {false, true}) {
    if (wm && !HaveOpenbox()) continue;
    Desk desk(1024, 768, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    for (const bool from_shell : {false, true}) {
      const std::string what = std::string(Desktop(wm)) + (from_shell ? ", from a shell" : "");
      WindowRun run(desk.x(), {}, here, env_, from_shell);
      const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
      ASSERT_NE(w, 0u) << what << ": no window: " << run.err() << desk.xc().Describe();
      const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
      ASSERT_TRUE(WaitForScreen(
          desk.x(), root_, [&](const RgbImage& s) { return ShowsPicture(s, shown, chooser, 5); },
          kAppearMs))
          << what << ": the chooser never showed";
      EXPECT_EQ(desk.xc().FindDialog("TALPA"), 0u) << what << ": a message box";
      // Enter plays the first entry, again until it does: the first key may
      // come before the window has the keyboard.
      ASSERT_TRUE(WaitForScreen(
          desk.x(), root_,
          [&](const RgbImage& s) {
            if (ShowsPicture(s, shown, sales, 5)) return true;
            desk.xc().Focus(w);
            desk.xc().Key("Return");
            return false;
          },
          kAppearMs))
          << what << ": Enter did not play Sales";
      desk.xc().Close(w);
      EXPECT_EQ(run.Wait(kEndMs), 0) << what;
      std::string said = run.err();
      std::erase(said, '\r');
      EXPECT_EQ(said, "") << what;
    }
  }
}

TEST_F(ChooserWindow, WhatAWindowPlaysIsOfferedNextTime) {
  const std::string start = root_ + "/start";
  const std::string sales = root_ + "/shows/Sales";
  Desk desk(800, 600, false);
  ASSERT_TRUE(desk.ok());
  {
    // Typed with a slash and a "..": remembered by its one name.
    WindowRun run(desk.x(), {"../shows/Sales/"}, start, env_);
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << run.err();
    const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
    ASSERT_TRUE(WaitForScreen(
        desk.x(), root_, [&](const RgbImage& s) { return LitArea(s, shown).w > 0; }, kAppearMs));
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << run.err();
  }
  EXPECT_EQ(ReadFile(root_ + "/state/talpa/recent"), sales + "\n");

  // Nothing in the start folder: the recent one, clicked.
  const PngImage chooser = Moment("", start);
  const PngImage played = Moment("<Enter><wait 300>", start);
  WindowRun run(desk.x(), {}, start, env_);
  const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
  ASSERT_NE(w, 0u) << run.err();
  const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
  ASSERT_TRUE(WaitForScreen(
      desk.x(), root_, [&](const RgbImage& s) { return ShowsPicture(s, shown, chooser, 5); },
      kAppearMs))
      << "the chooser never showed";
  const auto point = ScreenPoint(shown, kEga, 200, chooser::RowTop(1) + chooser::kRowHeight / 2);
  ASSERT_TRUE(WaitForScreen(
      desk.x(), root_,
      [&](const RgbImage& s) {
        if (ShowsPicture(s, shown, played, 5)) return true;
        desk.xc().Click(point.first, point.second, 30);
        return false;
      },
      kAppearMs))
      << "a click on the recent one did not play it";
  desk.xc().Close(w);
  EXPECT_EQ(run.Wait(kEndMs), 0) << run.err();
  // Played again: once in the list.
  EXPECT_EQ(ReadFile(root_ + "/state/talpa/recent"), sales + "\n");
}

}  // namespace
}  // namespace talpa::test

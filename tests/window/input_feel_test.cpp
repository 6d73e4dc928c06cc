// Nothing lost, nothing silent, in a real window with and without a window
// manager: a click whose press and release come in one flush lands on the
// menu's Next and on a hot spot; the close button ends the run as Quit does;
// with standard error going nowhere a user looks, a message box says why
// nothing plays; without a sound device, one line says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "desk.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

constexpr Size kEga{640, 350};
constexpr PixelAspect kEgaAspect{35, 48};

// Screen k fills mode 16 with colour k.
std::string Filled(int colour) {
  return "O" + std::to_string(colour) + "\rRF0 0 639 349\r";
}

class InputFeel : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveOpenbox()) GTEST_SKIP() << "openbox is not installed (deps/debian.txt)";
    dir_ = MakeTempDir("feel");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // The player's own picture, headless, once `keys` have been typed: what
  // the window must show at that moment.
  PngImage Moment(const std::string& keys, const std::vector<std::string>& params = {}) {
    std::vector<std::string> args{"--headless", "--keys", keys + "<snap moment.png>x"};
    args.insert(args.end(), params.begin(), params.end());
    const RunResult r = RunTalpa(args, dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return ReadPng(dir_ + "/moment.png");
  }
  // The menu box over each screen of the list, reached by Next from the first.
  std::vector<PngImage> MenuOverEachScreen(int screens) {
    std::vector<PngImage> menus;
    std::string keys = "<wait 200>";
    for (int i = 0; i < screens; ++i) {
      menus.push_back(Moment(keys));
      EXPECT_TRUE(menus.back().ok) << i + 1;
      keys += "N<wait 200>";
    }
    return menus;
  }
  std::string dir_;
};

TEST_F(InputFeel, TapOnTheMenusNextLandsEveryTime) {
  // Four screens in four colours; the menu box waits over each at (0, 15),
  // its Next at (19, 65).
  const int colours[] = {2, 4, 5, 1};
  std::string list;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "S" + std::to_string(i + 1) + ".SCR";
    WriteFile(dir_ + "/" + name, Filled(colours[i]));
    list += name + "\r\n";
  }
  WriteFile(dir_ + "/talpa.cfg", list);
  const std::vector<PngImage> menus = MenuOverEachScreen(4);

  for (const bool wm : {false, true}) {
    Desk desk(1280, 720, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    std::filesystem::remove(dir_ + "/resume");
    WindowRun run(desk.x(), {}, dir_);
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << Desktop(wm) << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    for (int i = 0; i < 4; ++i) {
      const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
      ASSERT_TRUE(WaitForScreen(
          desk.x(), dir_, [&](const RgbImage& s) { return ShowsPicture(s, shown, menus[i], 5); },
          kAppearMs))
          << Desktop(wm) << ": the menu over screen " << i + 1 << " never showed";
      if (i == 3) break;
      const auto [sx, sy] = ScreenPoint(shown, kEga, 19, 65);
      ASSERT_TRUE(desk.xc().Click(sx, sy, 0));
    }
    // The place is kept: the resume file names the fourth screen.
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << Desktop(wm) << ": " << run.err();
    EXPECT_EQ(ReadFile(dir_ + "/resume"), "4\r\n") << Desktop(wm);
  }
}

TEST_F(InputFeel, TapOnAHotSpotLandsEveryTime) {
  // A chain of screens, each with a hot spot on its right half that leads on.
  const int colours[] = {2, 4, 5, 3};
  for (int i = 0; i < 4; ++i) {
    std::string screen = Filled(colours[i]);
    if (i < 3) screen += "j400 100 600 300 H" + std::to_string(i + 2) + ".SCR\r";
    WriteFile(dir_ + "/H" + std::to_string(i + 1) + ".SCR", screen);
  }
  std::vector<PngImage> shots;
  std::string keys = "<wait 200>";
  for (int i = 0; i < 3; ++i) {
    shots.push_back(Moment(keys, {"H1.SCR"}));
    ASSERT_TRUE(shots.back().ok) << i + 1;
    keys += "<click 500 200><wait 200>";
  }
  for (const bool wm : {false, true}) {
    Desk desk(1280, 720, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    std::filesystem::remove(dir_ + "/end.png");
    WindowRun run(desk.x(), {"--snapshot", "end.png", "H1.SCR"}, dir_);
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << Desktop(wm) << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    for (int i = 0; i < 3; ++i) {
      const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
      ASSERT_TRUE(WaitForScreen(
          desk.x(), dir_, [&](const RgbImage& s) { return ShowsPicture(s, shown, shots[i]); },
          kAppearMs))
          << Desktop(wm) << ": screen " << i + 1 << " never showed";
      const auto [sx, sy] = ScreenPoint(shown, kEga, 500, 200);
      ASSERT_TRUE(desk.xc().Click(sx, sy, 0));
    }
    // The last screen, led to by a hot spot, ends the run as it is drawn.
    EXPECT_EQ(run.Wait(kEndMs), 0) << Desktop(wm) << ": " << run.err();
    const PngImage end = ReadPng(dir_ + "/end.png");
    ASSERT_TRUE(end.ok) << Desktop(wm) << ": " << run.err();
    EXPECT_EQ(end.Rgb(320, 175), (std::array<uint8_t, 3>{0x00, 0xAA, 0xAA}))
        << Desktop(wm) << ": the third tap did not reach the last screen";
  }
}

TEST_F(InputFeel, CloseButtonEndsTheRunAsQuitDoes) {
  std::string list;
  for (int i = 1; i <= 8; ++i) {
    WriteFile(dir_ + "/S" + std::to_string(i) + ".SCR", Filled(i));
    list += "S" + std::to_string(i) + ".SCR\r\n";
  }
  WriteFile(dir_ + "/talpa.cfg", list);
  const std::vector<PngImage> menus = MenuOverEachScreen(5);
  for (const bool wm : {false, true}) {
    Desk desk(1280, 720, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    WriteFile(dir_ + "/resume", "2\r\n");
    WindowRun run(desk.x(), {}, dir_);
    const XClient::Window w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << Desktop(wm) << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    // Next, Next, ... to screen 5, each key once its menu waits.
    for (int i = 0; i < 5; ++i) {
      const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
      ASSERT_TRUE(WaitForScreen(
          desk.x(), dir_, [&](const RgbImage& s) { return ShowsPicture(s, shown, menus[i], 5); },
          kAppearMs))
          << Desktop(wm) << ": the menu over screen " << i + 1 << " never showed";
      if (i == 4) break;
      desk.xc().Focus(w);
      ASSERT_TRUE(desk.xc().Key("n"));
    }
    desk.xc().Close(w);
    EXPECT_EQ(run.Wait(kEndMs), 0) << Desktop(wm) << ": " << run.err();
    EXPECT_EQ(ReadFile(dir_ + "/resume"), "5\r\n") << Desktop(wm);
    EXPECT_NE(run.out().find("presentation player"), std::string::npos)
        << Desktop(wm) << ": no banner: " << run.out();
  }
}

TEST_F(InputFeel, NothingToPlayIsAMessageBoxWhenStandardErrorGoesNowhere) {
  // A list named that is not there (with none named, the chooser opens:
  // chooser_window_test.cpp).
  const std::string where = std::filesystem::canonical(dir_).string();
  const std::string line =
      "talpa: no nosuch.cfg in " + where + " (give a list, a screen or a folder)\n";
  for (const bool wm : {false, true}) {
    Desk desk(1024, 768, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    // As from a launcher: standard error to a file. The box waits for its OK.
    WindowRun run(desk.x(), {"nosuch.cfg"}, dir_);
    XClient::Window box = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
          box = desk.xc().FindDialog("TALPA");
          return box != 0 || run.Ended();
        },
        kAppearMs))
        << Desktop(wm) << ": neither a message box nor an end: " << run.err();
    ASSERT_NE(box, 0u) << Desktop(wm) << ": the run ended without a message box: " << run.err();
    EXPECT_FALSE(run.Ended()) << Desktop(wm) << ": the run went on past its message";
    desk.xc().Focus(box);
    ASSERT_TRUE(desk.xc().Key("Return"));
    EXPECT_EQ(run.Wait(kEndMs), 0) << Desktop(wm);
    EXPECT_EQ(run.err(), line) << Desktop(wm);

    // From a shell, the line on the terminal is all: no box, the run ends.
    WindowRun shell(desk.x(), {"nosuch.cfg"}, dir_, {}, true);
    EXPECT_EQ(shell.Wait(kEndMs), 0) << Desktop(wm) << ": " << shell.err();
    std::string said = shell.err();
    std::erase(said, '\r');  // the terminal's line ends
    EXPECT_EQ(said, line) << Desktop(wm);
  }
}

TEST_F(InputFeel, NoSoundDeviceIsOneLineOfOurOwn) {
  WriteFile(dir_ + "/T", "S880 200\rD100\r");
  std::vector<std::string> drivers{"nosuch"};
  // The sound library's own complaints, where the machine has no card.
  if (!std::filesystem::exists("/dev/snd")) drivers.push_back("alsa");
  for (const std::string& driver : drivers) {
    XvfbServer x(800, 600);
    ASSERT_TRUE(x.ok());
    WindowRun run(x, {"--keys", "<wait 300>x", "T"}, dir_, {{"SDL_AUDIODRIVER", driver}});
    EXPECT_EQ(run.Wait(kEndMs), 0) << driver;
    EXPECT_EQ(run.err(), "talpa: no sound device: playing silently\n") << driver;
  }
}

}  // namespace
}  // namespace talpa::test

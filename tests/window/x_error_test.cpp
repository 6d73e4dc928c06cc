// An X error under a running player ends the run as a closed window does
// (the exit banner, the resume file, the extraction folders removed), with
// status 1 and one line that says so. The error is a real one: another
// client destroys the player's window, as any client of the server may, and
// the player's next request on it fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "desk.h"
#include "support/test_session.h"

// After our own: Xlib defines Status, a name of ours, as a macro.
#include <X11/Xlib.h>

namespace talpa::test {
namespace {

constexpr Size kEga{640, 350};
constexpr PixelAspect kEgaAspect{35, 48};

// Screen k fills mode 16 with colour k.
std::string Filled(int colour) {
  return "O" + std::to_string(colour) + "\rRF0 0 639 349\r";
}

// What another client of the server does: destroys the window outright.
bool DestroyWindow(const XvfbServer& x, XClient::Window w) {
  Display* d = XOpenDisplay(x.display().c_str());
  if (!d) return false;
  XDestroyWindow(d, w);
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

// The archive's extraction folders below `tmp` (the player's TMPDIR).
std::vector<std::string> ExtractionFolders(const std::string& tmp) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(tmp, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("talpa-extract-", 0) == 0) found.push_back(e.path().string());
  }
  return found;
}

class XError : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveOpenbox()) GTEST_SKIP() << "openbox is not installed (deps/debian.txt)";
    dir_ = MakeTempDir("x-error");
    show_ = dir_ + "/show";
    std::filesystem::create_directories(show_);
    std::string list;
    for (int i = 1; i <= 3; ++i) {
      WriteFile(show_ + "/S" + std::to_string(i) + ".SCR", Filled(i + 1));
      list += "S" + std::to_string(i) + ".SCR\r\n";
    }
    WriteFile(show_ + "/talpa.cfg", list);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // The menu box over the first two screens, headless: what the window shows
  // before its key and after it.
  std::vector<PngImage> Menus(const std::string& presentation) {
    std::vector<PngImage> menus;
    for (const std::string keys : {"<wait 200>", "<wait 200>n<wait 200>"}) {
      const RunResult r = RunTalpa(
          {"--headless", "--keys", keys + "<snap " + dir_ + "/moment.png>x", presentation}, dir_);
      EXPECT_EQ(r.exit_code, 0) << r.err;
      menus.push_back(ReadPng(dir_ + "/moment.png"));
      EXPECT_TRUE(menus.back().ok) << keys;
    }
    return menus;
  }
  // Plays to the second screen in the window.
  void PlayToTheSecondScreen(Desk& desk, WindowRun& run, const std::vector<PngImage>& menus,
                             bool wm, XClient::Window& w) {
    w = desk.xc().WaitForWindow(run.pid(), kAppearMs);
    ASSERT_NE(w, 0u) << Desktop(wm) << ": no window of " << run.pid() << ": " << run.err()
                     << desk.xc().Describe();
    for (int i = 0; i < 2; ++i) {
      const Rect shown = FrameOnScreen(desk.xc().Geometry(w), kEga, kEgaAspect);
      ASSERT_TRUE(WaitForScreen(
          desk.x(), dir_, [&](const RgbImage& s) { return ShowsPicture(s, shown, menus[i], 5); },
          kAppearMs))
          << Desktop(wm) << ": the menu over screen " << i + 1 << " never showed";
      if (i == 1) break;
      desk.xc().Focus(w);
      ASSERT_TRUE(desk.xc().Key("n"));
    }
  }
  // What the end of the run said: status 1, the one line, the banner.
  static void ExpectEndedByTheError(WindowRun& run, bool wm) {
    EXPECT_EQ(run.Wait(kEndMs), 1) << Desktop(wm) << ": " << run.err();
    const std::string err = run.err();
    const std::size_t line = err.find("talpa: X error: ");
    EXPECT_NE(line, std::string::npos) << Desktop(wm) << ": " << err;
    EXPECT_EQ(err.find("talpa: X error: ", line + 1), std::string::npos)
        << Desktop(wm) << ": more than one line: " << err;
    EXPECT_NE(run.out().find("presentation player"), std::string::npos)
        << Desktop(wm) << ": no banner: " << run.out();
  }
  std::string dir_, show_;
};

TEST_F(XError, EndsTheRunAsAClosedWindowWithStatusOne) {
  const std::vector<PngImage> menus = Menus("show");
  for (const bool wm : {false, true}) {
    Desk desk(1280, 720, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    // A resume file from an earlier run: this one's place replaces it.
    WriteFile(show_ + "/resume", "3\r\n");
    WindowRun run(desk.x(), {}, show_);
    XClient::Window w = 0;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondScreen(desk, run, menus, wm, w));
    ASSERT_TRUE(DestroyWindow(desk.x(), w));
    ExpectEndedByTheError(run, wm);
    EXPECT_EQ(ReadFile(show_ + "/resume"), "2\r\n") << Desktop(wm);
  }
}

TEST_F(XError, LeavesNoExtractionFolderBehind) {
  if (::access("/usr/bin/bsdtar", X_OK) != 0) GTEST_SKIP() << "bsdtar is not installed";
  const std::string zip = dir_ + "/show.zip";
  ASSERT_EQ(RunTool({"/usr/bin/bsdtar", "--format", "zip", "-cf", zip, "-C", show_, "."}, ""), 0)
      << "bsdtar cannot make " << zip;
  const std::vector<PngImage> menus = Menus(zip);
  const std::string tmp = dir_ + "/tmp", state = dir_ + "/state";
  std::filesystem::create_directories(tmp);
  for (const bool wm : {false, true}) {
    Desk desk(1280, 720, wm);
    ASSERT_TRUE(desk.ok()) << Desktop(wm);
    std::filesystem::remove_all(state);
    WindowRun run(desk.x(), {zip}, dir_, {{"TMPDIR", tmp}, {"XDG_STATE_HOME", state}});
    XClient::Window w = 0;
    ASSERT_NO_FATAL_FAILURE(PlayToTheSecondScreen(desk, run, menus, wm, w));
    // The screens are read from the archive's extraction folder.
    EXPECT_FALSE(ExtractionFolders(tmp).empty()) << Desktop(wm);
    ASSERT_TRUE(DestroyWindow(desk.x(), w));
    ExpectEndedByTheError(run, wm);
    EXPECT_TRUE(ExtractionFolders(tmp).empty()) << Desktop(wm);
    // The place inside an archive is kept in the state folder.
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(state + "/talpa", ec)) {
      // Beside it the recent list, which names the archive.
      if (e.path().filename() == "recent") continue;
      kept.push_back(ReadFile(e.path().string()));
    }
    EXPECT_EQ(kept, std::vector<std::string>{"2\r\n"}) << Desktop(wm);
  }
}

}  // namespace
}  // namespace talpa::test

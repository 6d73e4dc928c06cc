// A DOS program in a window run: the emulator opens a window of its own
// beside the player's; closing it lets the presentation go on, closing the
// player's ends the emulator with the run. Every wait is for a condition.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos_fixtures.h"
#include "support/png_reader.h"
#include "support/test_session.h"
#include "window/x_client.h"
#include "window/xvfb_session.h"

namespace talpa::test {
namespace {

constexpr int kAppearMs = 30000;
constexpr int kEndMs = 30000;

class DosWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingDosTools(); !missing.empty()) GTEST_SKIP() << missing;
    if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    dir_ = MakeTempDir("dos-window");
    tmp_ = dir_ + "/tmp";
    ::mkdir(tmp_.c_str(), 0700);
    ASSERT_TRUE(Assemble(EndlessCom(), dir_ + "/LOOP.COM"));
    // The script goes on after the program: a filled corner, then the end.
    WriteFile(dir_ + "/A.SCR", "s LOOP.COM\r\nO14\r\nRF0 0 100 100\r\n");
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // The emulator's process: it names its configuration in tmp_.
  int Emulator() const { return ProcessMentioning(tmp_ + "/talpa-"); }

  std::string dir_, tmp_;
};

TEST_F(DosWindow, ClosingTheEmulatorsWindowLetsThePresentationGoOn) {
  XvfbServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  XClient xc(x);
  ASSERT_TRUE(xc.ok());
  WindowRun run(x, {"--exec-log", "exec.log", "--keys", "", "--snapshot", "after.png", "A.SCR"},
                dir_, {{"TMPDIR", tmp_}});
  ASSERT_NE(xc.WaitForWindow(run.pid(), kAppearMs), 0u) << run.err() << xc.Describe();
  int emulator = -1;
  ASSERT_TRUE(WaitUntil([&] { return (emulator = Emulator()) > 0; }, kAppearMs)) << run.err();
  ASSERT_NE(xc.WaitForWindow(emulator, kAppearMs), 0u)
      << "the emulator opened no window of its own\n"
      << xc.Describe();
  EXPECT_FALSE(run.Ended()) << "the run waits for the program";
  // A close that comes while the emulator still sets its window up can go
  // unheard, so the user closes again until it is gone.
  int asked = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (Emulator() == -1) return true;
        if (asked++ % 25 == 0) xc.Close(xc.WaitForWindow(emulator, 1000));
        return false;
      },
      kEndMs))
      << "the emulator stayed";
  ASSERT_EQ(run.Wait(kEndMs), 0) << run.err();
  EXPECT_EQ(ReadFile(dir_ + "/exec.log"), "LOOP.COM\t\t0\n");
  const PngImage after = ReadPng(dir_ + "/after.png");
  ASSERT_TRUE(after.ok);
  EXPECT_NE(after.Index(50, 50), 0) << "the script drew after the program";
  EXPECT_EQ(Emulator(), -1);
}

TEST_F(DosWindow, ClosingThePlayersWindowEndsTheEmulator) {
  XvfbServer x(1024, 768);
  ASSERT_TRUE(x.ok());
  XClient xc(x);
  ASSERT_TRUE(xc.ok());
  WindowRun run(x, {"--exec-log", "exec.log", "A.SCR"}, dir_, {{"TMPDIR", tmp_}});
  const XClient::Window player = xc.WaitForWindow(run.pid(), kAppearMs);
  ASSERT_NE(player, 0u) << run.err() << xc.Describe();
  int emulator = -1;
  ASSERT_TRUE(WaitUntil([&] { return (emulator = Emulator()) > 0; }, kAppearMs)) << run.err();
  ASSERT_NE(xc.WaitForWindow(emulator, kAppearMs), 0u) << xc.Describe();
  xc.Close(player);
  EXPECT_EQ(run.Wait(kEndMs), 0) << run.err();
  EXPECT_EQ(Emulator(), -1) << "the emulator outlived the run";
  EXPECT_EQ(ReadFile(dir_ + "/exec.log"), "") << "the run ended while the program ran";
}

}  // namespace
}  // namespace talpa::test

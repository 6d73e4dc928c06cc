// What the player says outside the presentation: nothing to play, -h and -V.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa::test {
namespace {

// Runs the installed command line through RunTalpa and checks the exit code and the two output
// streams of the RunResult it returns. Tests that depend on files give each run its own temporary
// folder as working directory, so the names on the command line resolve there. Messages about
// missing input are compared whole on stderr, while the banner, help and version texts are read
// from stdout.
TEST(Messages, NothingToPlayIsOneLineNamingWhatAndWhere) {
  const std::string dir = MakeTempDir("nothing");
  // The message is expected to hold the resolved path, so a temporary folder reached through a
  // symbolic link must be resolved here too before the texts are compared.
  const std::string where = std::filesystem::canonical(dir).string();
  std::filesystem::create_directory(dir + "/sub");
  const struct {
    std::vector<std::string> params;
    std::string line;
  } cases[] = {
      {{}, "talpa: no talpa.cfg in " + where + " (give a list, a screen or a folder)\n"},
      {{"nosuch.cfg"},
       "talpa: no nosuch.cfg in " + where + " (give a list, a screen or a folder)\n"},
      {{"sub/NOSUCH.SCR"},
       "talpa: no screen NOSUCH.SCR in " + where + "/sub (give a list, a screen or a folder)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.params.begin(), c.params.end());
    const RunResult r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 0);  // as the system defines: nothing played is no failure
    EXPECT_EQ(r.err, c.line);
    // The banner still goes to stdout when there was nothing to play.
    EXPECT_NE(r.out.find("presentation player"), std::string::npos);
  }
}

TEST(Messages, SomethingToPlaySaysNothing) {
  const std::string dir = MakeTempDir("something");
  WriteFile(dir + "/ONE.SCR", "O0\r");
  WriteFile(dir + "/talpa.cfg", "ONE.SCR\r\n");
  // The first run names ONE.SCR in lower case; the second names nothing and so depends on
  // talpa.cfg in the folder.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--keys", "x", "one.scr"},
        std::vector<std::string>{"--headless", "--keys", "<Esc>y"}}) {
    const RunResult r = RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Messages, ShortHelpAndVersion) {
  const RunResult help = RunTalpa({"-h"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out, RunTalpa({"--help"}).out);
  // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
  EXPECT_EQ(help.out.rfind("Usage: talpa", 0), 0u);
  const RunResult version = RunTalpa({"-V"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, RunTalpa({"--version"}).out);
  // After "--" they are names like any other.
  const std::string dir = MakeTempDir("dashh");
  const RunResult named = RunTalpa({"--headless", "--", "-h"}, dir);
  EXPECT_NE(named.err.find("no screen -h"), std::string::npos) << named.err;
}

}  // namespace
}  // namespace talpa::test

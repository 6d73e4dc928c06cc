// The binary refuses bad options before anything happens: status 2, one
// message and the hint on stderr, nothing on stdout, no file written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa {
namespace {

TEST(BinaryOptions, MistakesEndWithStatusTwoBeforeAnyModeIsSet) {
  const std::string dir = test::MakeTempDir("binopts");
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--snapshot", "out.png", "--bogus", "FOO"},
      {"--headless", "--snapshot", "out.png", "--keys", "<Bogus>", "FOO"},
      {"--headless", "--snapshot", "out.png", "--keys-file", "missing.txt", "FOO"},
      {"--headless", "--snapshot", "out.png", "--linger", "soon", "FOO"},
      {"--headless", "--snapshot", "out.png", "FOO", "--adapter"},
  };
  for (const auto& args : cases) {
    const test::RunResult r = test::RunTalpa(args, dir);
    EXPECT_EQ(r.exit_code, 2) << args[3];
    EXPECT_EQ(r.out, "") << args[3];
    EXPECT_EQ(r.err.rfind("talpa: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\nTry 'talpa --help'.\n"), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadFile(dir + "/out.png"), "") << args[3];
  }
}

TEST(BinaryOptions, HelpAndVersionExitZero) {
  const test::RunResult version = test::RunTalpa({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "talpa 0.1.0\n");
  const test::RunResult help = test::RunTalpa({"FOO", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: talpa [OPTIONS] [FIRST [SECOND]]\n", 0), 0u);
  EXPECT_EQ(help.err, "");
}

TEST(BinaryOptions, SoundLogOfAHeadlessRunStartsEmpty) {
  // No screen sounds anything: the log exists and holds no change.
  const std::string dir = test::MakeTempDir("binsound");
  const test::RunResult r = test::RunTalpa({"--headless", "--sound-log=sound.log", "FOO"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(test::ReadFile(dir + "/sound.log"), "");
}

}  // namespace
}  // namespace talpa

// The scrambling scheme and the talpa-scramble tool.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "livetext/scramble.h"
#include "livetext_fixture.h"

namespace talpa::lttest {
namespace {

TEST(Scramble, EveryByteTheSchemeCarriesComesBack) {
  int carried = 0;
  for (int b = 0; b < 256; ++b) {
    const auto plain = static_cast<uint8_t>(b);
    if (!CanScramble(plain)) continue;
    ++carried;
    const uint8_t stored = ScrambleByte(plain);
    EXPECT_EQ(Descramble(stored), plain) << b;
    if (plain != 10 && plain != 13) {
      // Nothing but a line end may look like one, nor like the DOS end of file.
      EXPECT_NE(stored, 10) << b;
      EXPECT_NE(stored, 13) << b;
      EXPECT_NE(stored, 26) << b;
    }
  }
  EXPECT_EQ(carried, 253);
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (CanScramble(static_cast<uint8_t>(b))) all.push_back(static_cast<char>(b));
  }
  const auto scrambled = ScrambleText(all);
  ASSERT_TRUE(scrambled);
  EXPECT_TRUE(HasScrambleMarker(*scrambled));
  EXPECT_EQ(DescrambleText(*scrambled), all);
  std::size_t bad = 99;
  EXPECT_FALSE(ScrambleText("ok\x02", &bad));
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(DescrambleText("plain"));
}

// The tool sits beside the player in the build tree.
std::string ToolPath() {
  return (std::filesystem::path(TALPA_BINARY).parent_path() / "tools" / "talpa-scramble").string();
}

int RunTool(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<std::string> storage{ToolPath()};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST_F(LiveTextTest, ToolRoundTripsAndRefusesBadInput) {
  // The tests depend on the tools, so a missing one is a broken build.
  ASSERT_TRUE(std::filesystem::exists(ToolPath())) << ToolPath() << " was not built";
  const std::string plain = NumberedLines(1, 9) + "Odd ones: !$1 \xE9\xFF\x1A\r\n";
  test::WriteFile("PLAIN.TXT", plain);
  EXPECT_EQ(RunTool({"--help"}), 0);
  EXPECT_EQ(RunTool({"scramble", "PLAIN.TXT", "SECRET.TXT"}), 0);
  const std::string secret = test::ReadFile("SECRET.TXT");
  EXPECT_TRUE(HasScrambleMarker(secret));
  EXPECT_EQ(secret.find("Line"), std::string::npos);
  EXPECT_EQ(RunTool({"unscramble", "SECRET.TXT", "BACK.TXT"}), 0);
  EXPECT_EQ(test::ReadFile("BACK.TXT"), plain);

  test::WriteFile("BAD.TXT",
                  "a\x01"
                  "b");
  const struct {
    std::vector<std::string> args;
  } bad[] = {
      {{"scramble", "PLAIN.TXT", "PLAIN.TXT"}},  // never overwrites its input
      {{"scramble", "PLAIN.TXT", "./PLAIN.TXT"}}, {{"scramble", "NOSUCH.TXT", "OUT.TXT"}},
      {{"scramble", "BAD.TXT", "OUT.TXT"}},      // a byte it cannot carry
      {{"scramble", "SECRET.TXT", "OUT.TXT"}},   // already scrambled
      {{"unscramble", "PLAIN.TXT", "OUT.TXT"}},  // no marker
      {{"shuffle", "PLAIN.TXT", "OUT.TXT"}},      {{}},
  };
  for (const auto& c : bad) EXPECT_NE(RunTool(c.args), 0) << (c.args.empty() ? "" : c.args[0]);
  EXPECT_EQ(test::ReadFile("PLAIN.TXT"), plain);
  EXPECT_FALSE(std::filesystem::exists("OUT.TXT"));
}

}  // namespace
}  // namespace talpa::lttest

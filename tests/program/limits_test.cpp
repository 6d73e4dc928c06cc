// Hostile sizes through the binary: scripted input beyond its cap, memory
// running out, and --check on huge files, each under a memory limit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_session.h"

namespace talpa {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitWorks = false;  // the sanitizer reserves terabytes
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressLimitWorks = false;
#else
constexpr bool kAddressLimitWorks = true;
#endif
#else
constexpr bool kAddressLimitWorks = true;
#endif

// The binary under an address-space limit of `mib` MiB, killed after 60 s.
test::RunResult RunLimited(int mib, const std::vector<std::string>& args, const std::string& cwd) {
  std::vector<std::string> all = {"60", "/usr/bin/prlimit",
                                  "--as=" + std::to_string(static_cast<std::size_t>(mib) << 20)};
  all.push_back(TALPA_BINARY);
  all.insert(all.end(), args.begin(), args.end());
  return test::RunCommand("/usr/bin/timeout", all, cwd);
}

std::string Keys(std::size_t n) {
  std::string keys(n, 'a');
  for (std::size_t i = 0; i < n; i += 7) keys[i] = ' ';
  return keys;
}

TEST(Limits, ScriptedInputCostsLittlePerEvent) {
  if (!kAddressLimitWorks) GTEST_SKIP() << "address-space limits do not apply under ASan";
  const std::string dir = test::MakeTempDir("keysmem");
  test::WriteFile(dir + "/A.SCR", "x\r");
  test::WriteFile(dir + "/keys.txt", Keys(10'000'000));
  // 10 million events: about 120 MB of events, not the gigabyte of old.
  const test::RunResult fits =
      RunLimited(256, {"--headless", "--keys-file", "keys.txt", "A.SCR"}, dir);
  EXPECT_EQ(fits.exit_code, 0) << fits.err;
  EXPECT_EQ(fits.err, "");
  // Too little memory for them: one line and status 2, never an abort.
  const test::RunResult starved =
      RunLimited(64, {"--headless", "--keys-file", "keys.txt", "A.SCR"}, dir);
  EXPECT_EQ(starved.exit_code, 2);
  EXPECT_EQ(starved.err, "talpa: out of memory\n");
}

TEST(Limits, KeysFileBeyondItsCapIsRefused) {
  const std::string dir = test::MakeTempDir("keyscap");
  test::WriteFile(dir + "/A.SCR", "x\r");
  test::WriteFile(dir + "/keys.txt", Keys((std::size_t{16} << 20) + 1));
  const test::RunResult r = test::RunTalpa(
      {"--headless", "--snapshot", "out.png", "--keys-file", "keys.txt", "A.SCR"}, dir);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "talpa: the keys file 'keys.txt' makes scripted input longer than its cap of 16 MiB\n"
            "Try 'talpa --help'.\n");
  EXPECT_EQ(test::ReadFile(dir + "/out.png"), "");
  // Exactly at the cap it is taken (and typed, as far as the screen reads).
  test::WriteFile(dir + "/keys.txt", Keys(std::size_t{16} << 20));
  EXPECT_EQ(test::RunTalpa({"--headless", "--keys-file", "keys.txt", "A.SCR"}, dir).exit_code, 0);
}

// A sparse file of `bytes` zero bytes (no disk used).
void MakeSparse(const std::string& path, off_t bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, bytes), 0);
  ::close(fd);
}

TEST(Limits, CheckStreamsHugeScreensAndLists) {
  if (!kAddressLimitWorks) GTEST_SKIP() << "address-space limits do not apply under ASan";
  const std::string dir = test::MakeTempDir("checkhuge");
  const off_t three_gib = off_t{3} << 30;
  MakeSparse(dir + "/BIG.SCR", three_gib);
  {
    const int fd = ::open((dir + "/BIG.SCR").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "; big\r", 6, 0), 6);
    ::close(fd);
  }
  // Read as the player reads it: the first 2^31 - 1 bytes, then a line of NULs.
  const test::RunResult screen = RunLimited(64, {"--check", "BIG.SCR"}, dir);
  EXPECT_EQ(screen.exit_code, 1) << screen.err;
  EXPECT_EQ(screen.out, "BIG.SCR:2: line of 2147483641 characters cut at 100\n");
  EXPECT_EQ(screen.err, "");

  // A list of one good name and then 3 GiB of NULs: one more name (twelve
  // NULs kept), which is no screen.
  test::WriteFile(dir + "/A.SCR", "; fine\r");
  MakeSparse(dir + "/talpa.cfg", three_gib);
  {
    const int fd = ::open((dir + "/talpa.cfg").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "A.SCR\r\n", 7, 0), 7);
    ::close(fd);
  }
  const test::RunResult list = RunLimited(64, {"--check"}, dir);
  EXPECT_EQ(list.exit_code, 1) << list.err;
  EXPECT_EQ(list.out.find("A.SCR"), std::string::npos) << list.out;
  EXPECT_EQ(list.out.size() - list.out.find(": screen not found\n"), 19u) << list.out;
  EXPECT_EQ(list.err, "");
}

}  // namespace
}  // namespace talpa

// Hostile sizes through the binary: scripted input beyond its cap, memory
// running out, and --check on huge files, each under a memory limit.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace talpa

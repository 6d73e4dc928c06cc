// Files that cannot be written whole are reported, never left half-written:
// a full disk for --snapshot, <snap> and --export gives one line on stderr,
// status 1, and no file under the final name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/small_place.h"
#include "support/test_session.h"

namespace talpa {
namespace {

std::string MakeShow() {
  const std::string dir = test::MakeTempDir("wfail");
  test::WriteFile(dir + "/show.cfg", "FIRST\r\nSECOND\r\n");
  test::WriteFile(dir + "/FIRST", "O14\rRF0 0 639 349\r");
  test::WriteFile(dir + "/SECOND", "mode6\rO4\rRF0 0 639 479\r");
  return dir;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(WriteFailure, FullDiskIsReportedAndLeavesNoFile) {
  const std::string dir = MakeShow();
  const test::SmallPlace small;
  const std::string s = small.path();
  const struct {
    std::vector<std::string> args;
    const char* message;  // a line of stderr, once
  } cases[] = {
      {{"--headless", "--snapshot", s + "/exit.png", "FIRST"}, "talpa: cannot write the snapshot "},
      {{"--headless", "--keys", "<snap " + s + "/key.png>", "FIRST"},
       "talpa: cannot write the snapshot "},
  };
  for (const auto& c : cases) {
    const test::RunResult r = small.Run(c.args, dir);
    EXPECT_EQ(r.exit_code, 1) << c.args[2] << ": " << r.err;
    EXPECT_EQ(Count(r.err, c.message), 1u) << r.err;
    EXPECT_NE(r.out.find("TALPA"), std::string::npos) << "the run itself ends as always";
    EXPECT_EQ(small.Names(), std::vector<std::string>{}) << c.args[2];
  }

  const test::RunResult ex = small.Run({"--export", s + "/out", "show.cfg"}, dir);
  EXPECT_EQ(ex.exit_code, 1) << ex.err;
  EXPECT_EQ(Count(ex.err, "talpa: cannot write "), 3u) << ex.err;  // two pages, the index
  EXPECT_NE(ex.err.find("export: 0 screens written"), std::string::npos) << ex.err;
  // The folder itself may fit; nothing in it does.
  for (const std::string& name : small.Names()) EXPECT_EQ(name, "out") << ex.err;
}

TEST(WriteFailure, SnapshotIntoAMissingFolder) {
  const std::string dir = MakeShow();
  const test::RunResult r =
      test::RunTalpa({"--headless", "--snapshot", dir + "/no/such/exit.png", "FIRST"}, dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "talpa: cannot write the snapshot " + dir + "/no/such/exit.png\n");
}

TEST(WriteFailure, WrittenSnapshotStillSucceeds) {
  const std::string dir = MakeShow();
  const test::RunResult r = test::RunTalpa({"--headless", "--snapshot", "exit.png", "FIRST"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_GT(test::ReadFile(dir + "/exit.png").size(), 100u);
}

}  // namespace
}  // namespace talpa

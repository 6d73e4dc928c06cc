// --export counts what it wrote: a screen that was not found is marked on
// the page, and is no screen written.

#include <gtest/gtest.h>

#include <string>

#include "support/test_session.h"

namespace talpa::test {
namespace {

// Exports one folder holding two real screens under a different list per case, checking the exit
// status and the counts reported on stderr.
TEST(ExportCount, OnlyTheScreensWrittenAreCounted) {
  const std::string dir = MakeTempDir("export-count");
  WriteFile(dir + "/ONE.SCR", "C10 10 5\r\n");
  WriteFile(dir + "/TWO.SCR", "C20 20 5\r\n");
  const struct {
    // An empty `missing` means that nothing may be reported as not found.
    std::string list, written, missing;
    int status;
  } cases[] = {
      {"ONE.SCR\r\nGONE.SCR\r\nTWO.SCR\r\n", "export: 2 screens written to ",
       "talpa: 1 of 3 screens not found", 1},
      {"ONE.SCR\r\nGONE.SCR\r\n", "export: 1 screen written to ", "talpa: 1 of 2 screens not found",
       1},
      {"GONE.SCR\r\n", "export: 0 screens written to ", "talpa: 1 of 1 screens not found", 1},
      {"ONE.SCR\r\nTWO.SCR\r\n", "export: 2 screens written to ", "", 0},
  };
  for (const auto& c : cases) {
    // The command below names no list, so the player takes this talpa.cfg from its working
    // directory; each case overwrites the previous list.
    WriteFile(dir + "/talpa.cfg", c.list);
    const RunResult r = RunTalpa({"--export", "out"}, dir);
    EXPECT_EQ(r.exit_code, c.status) << c.list;
    // The message must end with the folder's path under `dir`, although the argument was just
    // `out`.
    EXPECT_NE(r.err.find(c.written + dir + "/out\n"), std::string::npos) << r.err;
    if (c.missing.empty()) {
      EXPECT_EQ(r.err.find("not found"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find(c.missing), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace talpa::test

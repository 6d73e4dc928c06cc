// A FIRST that leads nowhere: status 2 before anything shows; a missing
// screen in a place that exists plays as an empty one, with a line naming
// the place it was looked for, an archive's too.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_maker.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Checks what the player prints and returns when its first argument names a folder, archive or
// screen, present or not. SetUp lays out folders and an archive below dir_, and the tests start
// the player there through Run and compare exit status, error text and output. A missing folder
// must stop the run with status 2, while a missing screen in a place that exists must still play
// with status 0.
class FirstParameter : public testing::Test {
 protected:
  void SetUp() override {
    // The expected messages in the last test hold this path in full, so links in it are resolved
    // first.
    dir_ = std::filesystem::canonical(test::MakeTempDir("first-nowhere")).string();
    std::filesystem::create_directories(dir_ + "/DIR/EMPTY");
    // A folder, not a file, whose name ends like a screen list's.
    std::filesystem::create_directories(dir_ + "/DIR/BOX.CFG");
    test::WriteFile(dir_ + "/DIR/ONE.SCR", "O0\r\n");
    // The list names ONE.SCR, which lies one level up and not in EMPTY; playing this folder must
    // still end with status 0 and no message.
    test::WriteFile(dir_ + "/DIR/EMPTY/talpa.cfg", "ONE.SCR\r\n");
    ASSERT_TRUE(test::MakeArchive(dir_ + "/DIR/SHOW.ZIP", "zip", "",
                                  {{"talpa.cfg", "ONE.SCR\r\n"},
                                   {"ONE.SCR", "O0\r\n"},
                                   {"SUB/", "", test::MadeEntry::Type::kDir},
                                   {"SUB/TWO.SCR", "O0\r\n"}}));
  }
  test::RunResult Run(const std::string& first) const {
    return test::RunTalpa({"--headless", "--keys", "x", first}, dir_);
  }
  std::string dir_;
};

TEST_F(FirstParameter, AFolderThatIsNotThereIsStatusTwo) {
  const struct {
    std::string first, line;
  } cases[] = {
      {"nosuchdir/", "talpa: nosuchdir/: no such folder\n"},
      {"nosuchdir\\", "talpa: nosuchdir\\: no such folder\n"},
      {"/nosuch-talpa-dir/", "talpa: /nosuch-talpa-dir/: no such folder\n"},
      {"DIR/NOPE/", "talpa: DIR/NOPE/: no such folder\n"},
      {"DIR/NOPE/X.SCR", "talpa: DIR/NOPE: no such folder\n"},
      {"DIR/ONE.SCR/", "talpa: DIR/ONE.SCR/: not a folder or an archive\n"},
      {"DIR/BOX.CFG/",
       "talpa: DIR/BOX.CFG/: a folder named as a screen list; name the list in it\n"},
      {"DIR/SHOW.ZIP/NOPE/", "talpa: DIR/SHOW.ZIP/NOPE/: no such folder\n"},
      {"DIR/SHOW.ZIP/NOPE/X.SCR",
       "talpa: DIR/SHOW.ZIP/NOPE/X.SCR: the archive has no folder NOPE\n"},
  };
  for (const auto& c : cases) {
    const test::RunResult r = Run(c.first);
    EXPECT_EQ(r.exit_code, 2) << c.first;
    // The whole text is compared, slashes included: DIR/NOPE/ is quoted as typed, while
    // DIR/NOPE/X.SCR is reported by its folder, DIR/NOPE.
    EXPECT_EQ(r.err, c.line) << c.first;
    EXPECT_EQ(r.out, "") << c.first;  // nothing was shown, no banner
  }
}

TEST_F(FirstParameter, AFolderOrArchiveByItsSlashStillPlays) {
  for (const std::string first : {"DIR/EMPTY/", "DIR/SHOW.ZIP/", "DIR/SHOW.ZIP"}) {
    const test::RunResult r = Run(first);
    EXPECT_EQ(r.exit_code, 0) << first << ": " << r.err;
    EXPECT_EQ(r.err, "") << first;
  }
}

TEST_F(FirstParameter, AMissingScreenPlaysEmptyAndNamesWhereItWasLookedFor) {
  const struct {
    std::string first, where;
  } cases[] = {
      {"DIR/NOPE.SCR", dir_ + "/DIR"},
      {"DIR/SHOW.ZIP/NOPE.SCR", dir_ + "/DIR/SHOW.ZIP"},
      {"DIR/SHOW.ZIP/SUB/NOPE.SCR", dir_ + "/DIR/SHOW.ZIP/SUB"},
  };
  for (const auto& c : cases) {
    const test::RunResult r = Run(c.first);
    EXPECT_EQ(r.exit_code, 0) << c.first;
    EXPECT_EQ(r.err,
              "talpa: no screen NOPE.SCR in " + c.where + " (give a list, a screen or a folder)\n")
        << c.first;
    // The banner shows that the player did start, unlike in the runs with status 2.
    EXPECT_NE(r.out.find("presentation player"), std::string::npos) << c.first;
  }
}

}  // namespace
}  // namespace talpa

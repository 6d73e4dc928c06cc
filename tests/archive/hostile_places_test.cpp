// Strangers' presentations through the binary: links that fan out inside an
// archive, more entries than a run reads, a folder of many files asked for
// many names it does not hold, the cap as the user wrote it, and the resume
// file's temporaries left by a killed run. Each run ends with its defined
// status under a generous timeout and leaves nothing behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_maker.h"
#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MadeEntry;

// Far past what any of these runs takes now (well under a second), far
// under what they took before (a minute to days): a run that ends by it has
// not looped, nor listed a folder for each name it missed.
constexpr const char* kGenerousSeconds = "90";
constexpr int kTimedOut = 124;

class HostilePlaces : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test::MakeTempDir("hostile");
    tmp_ = root_ + "/tmp";
    state_ = root_ + "/state";
    std::filesystem::create_directories(tmp_);
    Remember("TMPDIR", tmp_);
    Remember("XDG_STATE_HOME", state_);
  }
  void TearDown() override { env_.Restore(); }
  void Remember(const std::string& name, const std::string& value) { env_.Set(name, value); }

  test::RunResult Run(const std::vector<std::string>& args) const {
    std::vector<std::string> all{kGenerousSeconds, TALPA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunCommand("/usr/bin/timeout", all, root_);
  }

  bool NoExtractionLeft() const {
    const auto left = test::FilesBelow(tmp_);
    return std::none_of(left.begin(), left.end(), [](const std::string& name) {
      return name.find("talpa-extract-") != std::string::npos;
    });
  }

  std::string root_, tmp_, state_;
  test::SavedEnvironment env_;
};

// d/L15 is d itself; each L(n) names L(n+1) ten times, so D\L0 would be
// 10^15 links away, past any budget; D\OK is one link away.
std::vector<MadeEntry> LinkFanOut() {
  std::vector<MadeEntry> entries = {
      {"talpa.cfg", "A.SCR\r\n"},
      {"A.SCR", "mode4\r\nH D\\L0\\PIC.PCX 0 0\r\nH D\\OK 0 0\r\n"},
      {"d/PIC.PCX", test::ReadFile(std::string(TALPA_SOURCE_DIR) + "/demo/VALLEY.PCX")},
      {"d/OK", "PIC.PCX", MadeEntry::Type::kSymlink},
      {"d/L15", ".", MadeEntry::Type::kSymlink},
  };
  for (int n = 14; n >= 0; --n) {
    std::string target;
    for (int i = 0; i < 10; ++i) target += (i ? "/L" : "L") + std::to_string(n + 1);
    entries.push_back({"d/L" + std::to_string(n), target, MadeEntry::Type::kSymlink});
  }
  return entries;
}

TEST_F(HostilePlaces, LinksThatFanOutEndAsANameNotFound) {
  const std::string tar = root_ + "/fan.tar";
  ASSERT_TRUE(test::MakeArchive(tar, "pax", "", LinkFanOut()));
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      // The picture behind the fan is missing, the one behind OK is there.
      {{"--check", tar}, 1},
      {{"--headless", "--keys", "qy", tar}, 0},
      {{"--export", root_ + "/out", tar}, 0},
  };
  for (const Case& c : cases) {
    const auto r = Run(c.args);
    ASSERT_NE(r.exit_code, kTimedOut) << c.args[0];
    EXPECT_EQ(r.exit_code, c.status) << c.args[0] << ": " << r.out << r.err;
    EXPECT_TRUE(NoExtractionLeft()) << c.args[0];
  }
  const auto check = Run({"--check", tar});
  const std::string said = check.out + check.err;
  EXPECT_NE(said.find("D\\L0\\PIC.PCX"), std::string::npos) << said;
  EXPECT_EQ(said.find("D\\OK"), std::string::npos) << "one link is followed: " << said;
}

TEST_F(HostilePlaces, EntriesPastTheLimitAreLeftOutWithOneLine) {
  struct Case {
    std::size_t entries;
    bool told;
  };
  for (const Case c : {Case{200000, false}, Case{200001, true}}) {
    std::vector<MadeEntry> entries = {{"talpa.cfg", "A.SCR\r\n"},
                                      {"A.SCR", "mode4\r\nO4\r\nRF0 0 639 349\r\n"}};
    for (std::size_t i = entries.size(); i < c.entries; ++i)
      entries.push_back({"f/" + std::to_string(i), "", MadeEntry::Type::kDir});
    const std::string tar = root_ + "/many.tar.gz";
    ASSERT_TRUE(test::MakeArchive(tar, "ustar", "gzip", entries));
    const auto r = Run({"--headless", "--keys", "qy", tar});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string line =
        "talpa: many.tar.gz: holds more than 200000 entries; those past the limit are left out\n";
    EXPECT_EQ(r.err, c.told ? line : "") << c.entries;
    EXPECT_TRUE(NoExtractionLeft());
  }
}

TEST_F(HostilePlaces, TheCapIsToldInTheUnitTheUserGave) {
  const std::string zip = root_ + "/bomb.zip";
  ASSERT_TRUE(test::MakeArchive(zip, "zip", "",
                                {{"talpa.cfg", "A.SCR\r\n"},
                                 {"A.SCR", "mode4\r\ntv66 48 616 316 DEFAULT\r\n0 BIG.TXT\r\n"},
                                 {"BIG.TXT", std::string(300000, 'b')}}));
  struct Case {
    const char* cap;
    const char* told;
  };
  for (const Case c :
       {Case{"100K", "limit of 100K extracted"}, Case{"100k", "limit of 100K extracted"},
        Case{"150000", "limit of 150000 bytes extracted"}}) {
    const auto r = Run({"--headless", "--extract-cap", c.cap, "--keys", "<Esc>qy", zip});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(c.told), std::string::npos) << c.cap << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(NoExtractionLeft());
  }
}

TEST_F(HostilePlaces, AFolderOfManyFilesAnswersManyMissingNames) {
  const std::string show = root_ + "/Many";
  std::filesystem::create_directories(show);
  for (int i = 0; i < 50000; ++i) {
    std::FILE* f = std::fopen((show + "/file" + std::to_string(i) + ".dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::string screen = "mode4\r\n";
  // 50,000 entries compared for each of 3,000 names took a minute.
  for (int i = 0; i < 3000; ++i) screen += "H MISS" + std::to_string(i) + ".PCX 0 0\r\n";
  screen += "H FILE7.DAT 0 0\r\n";  // there, in another case, and no picture
  test::WriteFile(show + "/talpa.cfg", "A.SCR\r\n");
  test::WriteFile(show + "/A.SCR", screen);
  const auto before = test::FilesBelow(show);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {{{"--check", show}, 1}, {{"--headless", "--keys", "qy", show}, 0}};
  for (const Case& c : cases) {
    const auto r = Run(c.args);
    ASSERT_NE(r.exit_code, kTimedOut) << c.args[0];
    EXPECT_EQ(r.exit_code, c.status) << c.args[0] << ": " << r.err.substr(0, 2000);
  }
  const auto check = Run({"--check", show});
  const std::string said = check.out + check.err;
  EXPECT_NE(said.find("MISS2999.PCX"), std::string::npos);
  std::vector<std::string> after = test::FilesBelow(show);
  after.erase(std::remove(after.begin(), after.end(), "resume"), after.end());
  EXPECT_EQ(after, before) << "the run wrote nothing but its resume file";
}

TEST_F(HostilePlaces, TheResumeFilesLeftTemporariesGoWithTheNextWrite) {
  const std::string show = root_ + "/Show";
  std::filesystem::create_directories(show);
  test::WriteFile(show + "/talpa.cfg", "A.SCR\r\nA.SCR\r\n");
  test::WriteFile(show + "/A.SCR", "mode4\r\nO4\r\nRF0 0 639 349\r\n");
  struct Left {
    const char* name;
    const char* bytes;
    bool goes;
  };
  const Left left[] = {
      {"resume.k3J9xQ", "2\r\n", true},          // killed after writing
      {"resume.Z0z0z0", "", true},               // killed before writing
      {"resume.~4242-77", "1\r\n", true},        // the Windows build's name
      {"resume.backup", "my notes\r\n", false},  // the presentation's own
      {"resume.notes", "2\r\n", false},          // not a temporary's name
      {"other.k3J9xQ", "2\r\n", false},          // beside another file
  };
  for (const Left& l : left) test::WriteFile(show + "/" + l.name, l.bytes);
  const auto r = Run({"--headless", "--keys", "nqy", show});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(test::ReadFile(show + "/resume"), "2\r\n");
  for (const Left& l : left) {
    EXPECT_EQ(std::filesystem::exists(show + "/" + l.name), !l.goes) << l.name;
  }
  const auto files = test::FilesBelow(show);
  EXPECT_EQ(files.size(), 6u) << "talpa.cfg, A.SCR, resume and three of the others";
}

}  // namespace
}  // namespace talpa

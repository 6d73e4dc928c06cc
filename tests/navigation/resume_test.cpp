// The resume file: read by Res, written atomically when the loop ends.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "nav_fixture.h"
#include "navigation/resume.h"

namespace talpa::navtest {
namespace {

class ResumeTest : public NavTest {};

TEST_F(ResumeTest, ResSetsTheScreenFromTheFileWithinTheList) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    int expected;
  };
  const Case cases[] = {
      {"in range", "3\r\n", 3},
      {"above the list", "7\r\n", 5},
      {"zero", "0\r\n", 1},
      {"negative", "-4\r\n", 1},
      {"a word", "resume\r\n", 1},
      {"leading blanks", "   2\r\n", 2},
      {"hexadecimal", "$4\r\n", 4},
      {"no line end", "4", 4},
      {"only the first line", "2\r\n5\r\n", 2},
      {"huge", "99999999999999999999\r\n", 1},
      {"32-bit but above the list", "2000000000\r\n", 5},
      {"empty", "", 1},
      {"LF only", "3\n", 1},  // the LF is part of the line: not a number
  };
  for (const Case& c : cases) {
    Session& s = Start();
    s.nav.ScreenCount = 5;
    s.nav.CurrentScreen = 2;
    Write("resume", c.file);
    ResumeFromFile(s);
    EXPECT_EQ(s.nav.CurrentScreen, c.expected) << c.name;
  }
}

TEST_F(ResumeTest, MissingOrUnreadableFileChangesNothing) {
  Session& s = Start();
  s.nav.ScreenCount = 5;
  s.nav.CurrentScreen = 4;
  ResumeFromFile(s);
  EXPECT_EQ(s.nav.CurrentScreen, 4);
  std::filesystem::create_directory(dir_ + "/resume");
  ResumeFromFile(s);
  EXPECT_EQ(s.nav.CurrentScreen, 4);
}

TEST_F(ResumeTest, RandomBytesGiveAScreenOfTheList) {
  std::mt19937 rng(11);
  for (int round = 0; round < 50; ++round) {
    Session& s = Start();
    s.nav.ScreenCount = 9;
    std::string bytes(rng() % 300, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    Write("resume", bytes);
    ResumeFromFile(s);
    EXPECT_GE(s.nav.CurrentScreen, 1);
    EXPECT_LE(s.nav.CurrentScreen, 9);
  }
}

TEST_F(ResumeTest, FoundInAnyCase) {
  Session& s = Start();
  s.nav.ScreenCount = 5;
  Write("RESUME", "3\r\n");
  ResumeFromFile(s);
  EXPECT_EQ(s.nav.CurrentScreen, 3);
  // Writing replaces that file instead of adding a second one.
  s.nav.CurrentScreen = 4;
  ASSERT_TRUE(WriteResumeFile(s));
  EXPECT_EQ(Read("RESUME"), "4\r\n");
  EXPECT_FALSE(Exists("resume"));
}

TEST_F(ResumeTest, WritesOneLineAndLeavesNoTemporaryFile) {
  Session& s = Start();
  for (int screen : {1, 9, 132}) {
    s.nav.CurrentScreen = static_cast<uint8_t>(screen);
    ASSERT_TRUE(WriteResumeFile(s));
    EXPECT_EQ(Read("resume"), std::to_string(screen) + "\r\n");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

// No file of the directory is left behind but "resume" (and what was there).
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ResumeTest, ARefusedWriteKeepsTheOldFile) {
  Write("resume", "5\r\n");
  Write("resume.tmp", "a file of the presentation");
  {
    // The disk takes no more than two bytes of a file.
    const ::sighandler_t old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit tiny = old_limit;
    tiny.rlim_cur = 2;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const bool written = WriteResumeFileAt(dir_ + "/resume", 12);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
  }
  EXPECT_EQ(Read("resume"), "5\r\n");
  EXPECT_EQ(Read("resume.tmp"), "a file of the presentation") << "never overwritten";
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"resume", "resume.tmp"}));

  // Once the disk takes it again, the new number replaces the old.
  EXPECT_TRUE(WriteResumeFileAt(dir_ + "/resume", 12));
  EXPECT_EQ(Read("resume"), "12\r\n");
  EXPECT_EQ(Read("resume.tmp"), "a file of the presentation");

  // A resume name that is a directory is not replaced, and no temporary
  // file is left behind.
  std::filesystem::remove(dir_ + "/resume");
  std::filesystem::create_directory(dir_ + "/resume");
  EXPECT_FALSE(WriteResumeFileAt(dir_ + "/resume", 2));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/resume"));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"resume", "resume.tmp"}));

  // A directory that does not exist.
  EXPECT_FALSE(WriteResumeFileAt(dir_ + "/no/such/resume", 2));
}

}  // namespace
}  // namespace talpa::navtest

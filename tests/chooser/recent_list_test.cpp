// The recent list: the latest first, each once, twenty kept, only what a
// line can hold; and which of its paths still lead somewhere.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/presentation/recent_list.h"
#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

TEST(RecentList, LatestFirstEachOnceTwentyKept) {
  const std::string dir = MakeTempDir("recent");
  const std::string file = dir + "/state/talpa/recent";
  EXPECT_TRUE(ReadRecent(file).empty());  // none yet
  ASSERT_TRUE(AddRecent(file, "/a"));
  ASSERT_TRUE(AddRecent(file, "/b"));
  ASSERT_TRUE(AddRecent(file, "/a"));
  EXPECT_EQ(ReadRecent(file), (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(ReadFile(file), "/a\n/b\n");
  // Its folder is the user's own.
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/state/talpa").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(AddRecent(file, "/show" + std::to_string(i)));
  const std::vector<std::string> kept = ReadRecent(file);
  ASSERT_EQ(kept.size(), kRecentKept);
  EXPECT_EQ(kept.front(), "/show29");
  EXPECT_EQ(kept.back(), "/show10");
  fs::remove_all(dir);
}

TEST(RecentList, OnlyWhatALineHolds) {
  const std::string dir = MakeTempDir("recent-lines");
  const std::string file = dir + "/recent";
  for (const std::string bad : {"", "relative/show", "/two\nlines", "/cr\rin it"})
    EXPECT_FALSE(AddRecent(file, bad)) << bad;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(AddRecent("", "/a"));  // no home, no list
  // A list edited by hand: blank and relative lines, CR LF, repeats.
  WriteFile(file, "/x\r\n\nnot/absolute\n/y\n/x\n/z");
  EXPECT_EQ(ReadRecent(file), (std::vector<std::string>{"/x", "/y", "/z"}));
  fs::remove_all(dir);
}

TEST(RecentList, InTheStateFolder) {
  SavedEnvironment env;
  env.Set("XDG_STATE_HOME", "/srv/state");
  EXPECT_EQ(RecentListPath(), "/srv/state/talpa/recent");
  env.Set("XDG_STATE_HOME", "");
  env.Set("HOME", "/home/ann");
  EXPECT_EQ(RecentListPath(), "/home/ann/.local/state/talpa/recent");
}

TEST(RecentList, StillThere) {
  const std::string dir = fs::canonical(MakeTempDir("still")).string();
  fs::create_directories(dir + "/show");
  WriteFile(dir + "/DISC.ISO", "an archive by its name");
  const struct {
    std::string path;
    bool there;
  } cases[] = {
      {dir + "/show", true},
      {dir + "/DISC.ISO", true},
      {dir + "/DISC.ISO/SHOWS/SALES.CFG", true},  // inside the archive
      {dir + "/show/SALES.CFG", false},           // a folder is no archive
      {dir + "/gone", false},
      {dir + "/gone/deeper/still", false},
      {"/", true},
  };
  for (const auto& c : cases) EXPECT_EQ(StillThere(c.path), c.there) << c.path;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test

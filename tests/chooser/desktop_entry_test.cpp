// The desktop entry offers TALPA for what it plays: every archive name the
// player takes for one has its MIME type in the entry, and the default list
// is a type of its own that the desktop's MIME database learns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/presentation/presentation_choice.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

std::string Entry(const std::string& key) {
  std::istringstream in(ReadFile(TALPA_SOURCE_DIR "/data/talpa.desktop"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

std::set<std::string> EntryTypes() {
  std::set<std::string> types;
  std::istringstream in(Entry("MimeType"));
  for (std::string type; std::getline(in, type, ';');)
    if (!type.empty()) types.insert(type);
  return types;
}

// "*.zip" -> the types the database gives it, from a globs2 file.
std::map<std::string, std::set<std::string>> Globs(const std::string& path) {
  std::map<std::string, std::set<std::string>> globs;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::size_t c = line.find(':', b + 1);
    globs[line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1)].insert(
        line.substr(a + 1, b - a - 1));
  }
  return globs;
}

TEST(DesktopEntry, StartsThePlayerWithAFile) {
  EXPECT_EQ(Entry("Exec"), "talpa %f");
  EXPECT_EQ(Entry("Terminal"), "false");
  EXPECT_FALSE(EntryTypes().contains("inode/directory")) << "not every folder's opener";
}

TEST(DesktopEntry, EveryArchiveThePlayerTakesHasItsType) {
  const std::string globs2 = "/usr/share/mime/globs2";
  if (!fs::exists(globs2)) GTEST_SKIP() << "no shared-mime-info database";
  const auto globs = Globs(globs2);
  const std::set<std::string> types = EntryTypes();
  for (const std::string ext :
       {".zip", ".iso", ".7z", ".tar", ".tgz", ".tar.gz", ".tbz", ".tbz2", ".tar.bz2", ".txz",
        ".tar.xz", ".tar.zst", ".tzst", ".lzh", ".lha", ".cab", ".rar", ".cpio"}) {
    EXPECT_TRUE(HasArchiveExtension("SHOW" + ext)) << ext;
    const auto found = globs.find("*" + ext);
    ASSERT_NE(found, globs.end()) << ext << " unknown to the MIME database";
    bool offered = false;
    for (const std::string& type : found->second) offered |= types.contains(type);
    EXPECT_TRUE(offered) << ext << ": none of its types is in the desktop entry";
  }
}

TEST(DesktopEntry, TheDefaultListIsATypeOfItsOwn) {
  EXPECT_TRUE(EntryTypes().contains("application/x-talpa-list"));
  if (::access("/usr/bin/update-mime-database", X_OK) != 0)
    GTEST_SKIP() << "update-mime-database is not installed";
  // A database of our type alone, as an installation makes it.
  const std::string dir = MakeTempDir("mime");
  fs::create_directories(dir + "/mime/packages");
  fs::copy_file(TALPA_SOURCE_DIR "/data/talpa.xml", dir + "/mime/packages/talpa.xml");
  const RunResult r = RunCommand("/usr/bin/update-mime-database", {dir + "/mime"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto globs = Globs(dir + "/mime/globs2");
  ASSERT_TRUE(globs.contains("talpa.cfg"));
  EXPECT_EQ(globs.at("talpa.cfg"), std::set<std::string>{"application/x-talpa-list"});
  // Its own name only: other lists are any name holding .CFG, which other
  // programs use too.
  EXPECT_FALSE(globs.contains("*.cfg"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test

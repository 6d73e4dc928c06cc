// The archive's table of contents and DOS names over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_maker.h"
#include "platform/presentation/archive_index.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MadeEntry;
using Type = MadeEntry::Type;

// Checks that DOS-style names find the right entries in an archive's index and that climbing names
// are kept out of it. The fixture writes one pax tar of mixed-case, dotted, absolute, climbing and
// linked names, reads it back into index_ and keeps the node of its Show folder in show_. Its
// tests ask through Found, which turns a lookup into a string, so that files, folders and misses
// fit one table. The tests without the fixture cover the splitting of names, input that is no
// archive and a flat folder of 20000 entries.
class ArchiveNames : public testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = test::MakeTempDir("archive_names");
    path_ = dir + "/names.tar";
    ASSERT_TRUE(test::MakeArchive(path_, "pax", "",
                                  {
                                      {"Show/", "", Type::kDir},
                                      {"Show/Talpa.Cfg", "list"},
                                      {"Show/Pics/Logo.pcx", "logo"},
                                      {"Show/CASE", "upper"},
                                      {"Show/case", "lower"},
                                      {"Show/Case2", "mixed"},
                                      {"./dot/./x.txt", "dotted"},
                                      {"/abs/root.txt", "absolute"},
                                      {"../evil.txt", "climbs"},
                                      {"Show/../../evil2.txt", "climbs"},
                                      {"Show/in", "Pics/Logo.pcx", Type::kSymlink},
                                      {"Show/pics2", "Pics", Type::kSymlink},
                                      {"Show/out", "../../etc/passwd", Type::kSymlink},
                                      {"Show/outabs", "/etc/passwd", Type::kSymlink},
                                      {"Show/loop1", "loop2", Type::kSymlink},
                                      {"Show/loop2", "loop1", Type::kSymlink},
                                      {"Show/hard", "Show/Pics/Logo.pcx", Type::kHardLink},
                                  }));
    auto index = ArchiveIndex::Read(ArchiveSource{path_, {}});
    ASSERT_TRUE(index) << index.reason();
    // The asserts above end SetUp when the read fails, and gtest then skips the test body, so the
    // tests may use index_ without asking whether it is set.
    index_ = std::move(*index);
    show_ = index_->Lookup(ArchiveIndex::kRoot, "SHOW");
    ASSERT_TRUE(index_->IsDirectory(show_));
  }

  // Gives "-" for a miss, the stored path for an entry, and the path with a slash where the node
  // has no entry: PICS gives Show/Pics/. Lookup has already followed links, so IN gives the path
  // of its target, not Show/in.
  std::string Found(ArchiveIndex::NodeId from, const std::string& name) const {
    const ArchiveIndex::NodeId id = index_->Lookup(from, name);
    if (id == ArchiveIndex::kNone) return "-";
    return index_->PathOf(id) + (index_->EntryOf(id) ? "" : "/");
  }

  std::string path_;
  std::optional<ArchiveIndex> index_;
  ArchiveIndex::NodeId show_ = ArchiveIndex::kNone;
};

TEST_F(ArchiveNames, DosNamesFromTheCurrentFolder) {
  struct Case {
    const char* dos;
    const char* found;
  };
  // Looked up from Show unless the name starts at the root. Capitals sort before small letters in
  // byte order, so Case, which matches neither CASE nor case exactly, finds CASE.
  const Case cases[] = {
      {"TALPA.CFG", "Show/Talpa.Cfg"},
      {"talpa.cfg", "Show/Talpa.Cfg"},
      {"PICS\\LOGO.PCX", "Show/Pics/Logo.pcx"},
      {"pics/logo.PCX", "Show/Pics/Logo.pcx"},
      {".\\Pics\\..\\TALPA.CFG", "Show/Talpa.Cfg"},
      {"case", "Show/case"},  // the exact name first
      {"CASE", "Show/CASE"},
      {"Case", "Show/CASE"},  // else the first in byte order
      {"CASE2", "Show/Case2"},
      {"..\\..\\..\\SHOW\\TALPA.CFG", "Show/Talpa.Cfg"},  // never above the root
      {"\\SHOW\\TALPA.CFG", "Show/Talpa.Cfg"},            // from the root
      {"D:\\SHOW\\TALPA.CFG", "Show/Talpa.Cfg"},          // a drive is the root
      {"\\DOT\\X.TXT", "dot/x.txt"},
      {"\\ABS\\ROOT.TXT", "abs/root.txt"},  // a leading slash is dropped
      {"PICS", "Show/Pics/"},
      {"MISSING", "-"},
      {"TALPA.CFG\\X", "-"},         // a file is no folder
      {"IN", "Show/Pics/Logo.pcx"},  // links inside the archive are followed
      {"PICS2\\LOGO.PCX", "Show/Pics/Logo.pcx"},
      {"HARD", "Show/Pics/Logo.pcx"},
      {"OUT", "-"},  // links out of the archive lead nowhere
      {"OUTABS", "-"},
      {"LOOP1", "-"},
      {"", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(show_, c.dos), c.found) << c.dos;
}

TEST_F(ArchiveNames, ClimbingEntriesAreLeftOut) {
  // An entry kept with its dots dropped would turn up as evil.txt at the root, so the root's
  // children are searched as well as asked for by name.
  for (const ArchiveIndex::NodeId id : index_->Children(ArchiveIndex::kRoot)) {
    EXPECT_EQ(index_->Name(id).find("evil"), std::string::npos) << index_->Name(id);
  }
  EXPECT_EQ(Found(ArchiveIndex::kRoot, "EVIL.TXT"), "-");
  EXPECT_EQ(Found(ArchiveIndex::kRoot, "EVIL2.TXT"), "-");
}

TEST(ArchiveNameParts, SplitsAndRefusesClimbing) {
  using Parts = std::vector<std::string_view>;
  EXPECT_EQ(ArchiveNameParts("a/b\\c"), (Parts{"a", "b", "c"}));
  EXPECT_EQ(ArchiveNameParts("/./a//b/"), (Parts{"a", "b"}));
  // This name would end inside the archive, at b, yet one climbing part refuses the whole name.
  EXPECT_EQ(ArchiveNameParts("a/../b"), std::nullopt);
  EXPECT_EQ(ArchiveNameParts(".."), std::nullopt);
  // Two dots climb only when they are the whole part; within a longer name they are kept.
  EXPECT_EQ(ArchiveNameParts("a..b/c.."), (Parts{"a..b", "c.."}));
}

TEST(ArchiveIndexRead, NotAnArchiveSaysWhy) {
  const std::string dir = test::MakeTempDir("archive_not");
  test::WriteFile(dir + "/intro.scr", "a script\r\nv 16\r\n");
  test::WriteFile(dir + "/empty", "");
  const auto read = ArchiveIndex::Read(ArchiveSource{dir + "/intro.scr", {}});
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.reason().empty());
  EXPECT_FALSE(ArchiveIndex::Read(ArchiveSource{dir + "/empty", {}}));
  EXPECT_FALSE(ArchiveIndex::Read(ArchiveSource{dir + "/missing.zip", {}}));
  // The bytes come from memory here, not from a file. They open with a zip signature, which alone
  // must not pass for an archive.
  EXPECT_FALSE(ArchiveIndex::Read(ArchiveSource{"", "PK\x03\x04junk"}));
}

TEST(ArchiveIndexRead, AFlatFolderOfManyEntries) {
  const std::string dir = test::MakeTempDir("archive_many");
  std::vector<MadeEntry> entries;
  for (int i = 0; i < 20000; ++i) entries.push_back({"F/" + std::to_string(i), ""});
  ASSERT_TRUE(test::MakeArchive(dir + "/many.tar", "ustar", "", entries));
  const auto index = ArchiveIndex::Read(ArchiveSource{dir + "/many.tar", {}});
  ASSERT_TRUE(index);
  // F is only implied by the names below it, and it must not add to the count.
  EXPECT_EQ(index->EntryCount(), 20000u);
  EXPECT_NE(index->EntryOf(index->Lookup(ArchiveIndex::kRoot, "f\\19999")), nullptr);
}

}  // namespace
}  // namespace talpa

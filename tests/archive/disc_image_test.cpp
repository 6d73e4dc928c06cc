// CD images made by the usual authoring tool: ISO 9660 names, Rock Ridge and
// Joliet.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/presentation/archive_extract.h"
#include "platform/presentation/archive_index.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Checks that one folder tree reads the same from CD images whichever kind of names they carry.
// The test writes a small tree, has xorriso build five images of it, and for each one indexes the
// image, looks names up and extracts the found entries to compare their bytes.
constexpr const char* kXorriso = "/usr/bin/xorriso";

TEST(DiscImages, EveryNameFormReadsTheSameFiles) {
  struct stat st {};
  if (::stat(kXorriso, &st) != 0) GTEST_SKIP() << "xorriso is not installed (deps/debian.txt)";
  const std::string dir = test::MakeTempDir("disc");
  const std::string tree = dir + "/tree";
  ASSERT_EQ(::mkdir(tree.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((tree + "/Shows").c_str(), 0755), 0);
  test::WriteFile(tree + "/Shows/Sales.cfg", "Intro.scr\r\n");
  test::WriteFile(tree + "/Shows/Intro.scr", "v 16\r\n");
  test::WriteFile(tree + "/Shows/Long name.txt", "long");
  struct Case {
    const char* image;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {"plain.iso", {"--norock"}},  // upper-case 8.3 names with versions
      {"rr.iso", {"-R"}},          {"rr-only.iso", {"-r"}}, {"joliet.iso", {"--norock", "-J"}},
      {"both.iso", {"-R", "-J"}},
  };
  for (const Case& c : cases) {
    const std::string image = dir + "/" + c.image;
    std::vector<std::string> args = {"-as", "mkisofs", "-quiet", "-o", image};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.push_back(tree);
    ASSERT_EQ(test::RunCommand(kXorriso, args).exit_code, 0) << c.image;
    const auto index = ArchiveIndex::Read(ArchiveSource{image, {}});
    ASSERT_TRUE(index) << c.image << ": " << index.reason();
    ArchiveExtractor x(ArchiveSource{image, {}}, c.image, kDefaultExtractCapBytes);
    const ArchiveIndex::NodeId shows = index->Lookup(ArchiveIndex::kRoot, "SHOWS");
    ASSERT_TRUE(index->IsDirectory(shows)) << c.image;
    // Both names are asked for in another case than the tree has them, so a match in the
    // mixed-case images cannot come from an exact comparison.
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"SALES.CFG", "Intro.scr\r\n"},
          {"intro.scr", "v 16\r\n"}}) {
      const ArchiveEntry* e = index->EntryOf(index->Lookup(shows, name));
      ASSERT_NE(e, nullptr) << c.image << " " << name;
      const auto path = x.Extract(*e, name);
      ASSERT_TRUE(path) << c.image << " " << name;
      EXPECT_EQ(test::ReadFile(*path), bytes) << c.image << " " << name;
    }
    // Only plain.iso has --norock as its last flag. The Joliet image has it too, but followed by
    // -J, so it counts as having long names. In plain.iso the lookup must miss, and EntryOf must
    // give null for that miss.
    const bool long_names = c.flags.back() != "--norock";
    EXPECT_EQ(index->EntryOf(index->Lookup(shows, "LONG NAME.TXT")) != nullptr, long_names)
        << c.image;
  }
}

}  // namespace
}  // namespace talpa

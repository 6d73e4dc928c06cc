// What the chooser finds in a folder, by names alone; and how it lists it.
#include <gtest/gtest.h>

#include <filesystem>

#include "navigation/chooser/chooser.h"
#include "platform/presentation/found_presentations.h"
#include "support/saved_environment.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;
using Kind = FoundPresentation::Kind;

TEST(FoundPresentations, ListsFoldersHoldingOneAndArchives) {
  // Links in the temporary path are resolved first, because the expected paths below are joined
  // from dir as text and must match character for character.
  const std::string dir = fs::canonical(MakeTempDir("found")).string();
  for (const std::string folder : {"zeta", "Alpha", "lower", "none", ".hidden", "LIST.CFG"})
    fs::create_directories(dir + "/" + folder);
  WriteFile(dir + "/zeta/talpa.cfg", "");
  WriteFile(dir + "/Alpha/SHOW.CFG", "");  // any list, not only talpa.cfg
  WriteFile(dir + "/lower/tour.cfg", "");  // any case
  WriteFile(dir + "/none/README", "");
  WriteFile(dir + "/.hidden/talpa.cfg", "");
  WriteFile(dir + "/LIST.CFG/talpa.cfg", "");  // a folder by that name is a folder
  // Each file holds a single x, so b.zip or Disc.ISO can only count as an archive by its
  // extension. The text, the picture and the hidden .secret.zip must not turn up.
  for (const std::string file :
       {"b.zip", "Disc.ISO", "pack.tar.gz", "own.cfg", "notes.txt", ".secret.zip", "photo.png"})
    WriteFile(dir + "/" + file, "x");
  std::vector<std::pair<Kind, std::string>> got;
  for (const FoundPresentation& f : FindPresentationsIn(dir)) {
    got.emplace_back(f.kind, f.name);
    EXPECT_EQ(f.path, dir + "/" + f.name);
  }
  // The order is part of the check: the folder's own list comes first, though "own.cfg" sorts
  // after "Alpha", then folders and archives mixed by name without regard to case. In plain byte
  // order "Disc.ISO" would stand before "b.zip".
  const std::vector<std::pair<Kind, std::string>> want = {
      {Kind::kList, "own.cfg"},        {Kind::kFolder, "Alpha"},    {Kind::kArchive, "b.zip"},
      {Kind::kArchive, "Disc.ISO"},    {Kind::kFolder, "LIST.CFG"}, {Kind::kFolder, "lower"},
      {Kind::kArchive, "pack.tar.gz"}, {Kind::kFolder, "zeta"},
  };
  EXPECT_EQ(got, want);
  // The second argument caps the result: of the eight found above, three come back.
  EXPECT_EQ(FindPresentationsIn(dir, 3).size(), 3u);
  EXPECT_TRUE(FindPresentationsIn(dir + "/nowhere").empty());
  fs::remove_all(dir);
}

TEST(FoundPresentations, TheInstalledDemo) {
  const std::string dir = fs::canonical(MakeTempDir("demo")).string();
  SavedEnvironment env;
  env.Set("XDG_DATA_HOME", dir + "/home-data");
  // Entries are parted by colons and tried in order. The relative one is passed over, and "one" is
  // looked at before "two".
  env.Set("XDG_DATA_DIRS", "relative/ignored:" + dir + "/one:" + dir + "/two");
  EXPECT_EQ(InstalledDemo(), "");
  fs::create_directories(dir + "/one/talpa/demo");  // no list: no demo
  fs::create_directories(dir + "/two/talpa/demo");
  // The upper-case name counts as a list too, so the search goes past "one", whose demo folder is
  // empty, and stops here.
  WriteFile(dir + "/two/talpa/demo/TALPA.CFG", "");
  EXPECT_EQ(InstalledDemo(), dir + "/two/talpa/demo");
  fs::create_directories(dir + "/home-data/talpa/demo");
  WriteFile(dir + "/home-data/talpa/demo/talpa.cfg", "");
  EXPECT_EQ(InstalledDemo(), dir + "/home-data/talpa/demo");  // the user's own first
  fs::remove_all(dir);
}

TEST(ChooserList, SectionsNamesAndPlaces) {
  const std::string dir = fs::canonical(MakeTempDir("gather")).string();
  const std::string home = dir + "/home";
  fs::create_directories(home + "/here/Show");
  WriteFile(home + "/here/Show/talpa.cfg", "");
  WriteFile(home + "/here/Tour.zip", "x");
  fs::create_directories(home + "/old/Sales");
  WriteFile(home + "/old/Sales/talpa.cfg", "");
  WriteFile(home + "/old/A.CFG", "");
  WriteFile(home + "/DISC.ISO", "x");
  // Left empty on purpose: the demo is listed under Installed by the path given, without a list in
  // it.
  fs::create_directories(dir + "/demo");
  // Six recent paths go in and three come out. The path inside DISC.ISO stays although no such
  // file can be opened on disk, since the archive's own name is there.
  const ChooserList list =
      GatherChoices(home + "/here",
                    {home + "/old/Sales/talpa.cfg", home + "/gone", home + "/here/Show",
                     home + "/old/A.CFG", home + "/DISC.ISO/SHOWS/S.CFG", dir + "/demo"},
                    dir + "/demo", home);
  // Fatal when it fails, because the lines below index into the sections.
  ASSERT_EQ(list.sections.size(), 3u);
  EXPECT_EQ(list.sections[0].heading, "In ~/here");
  ASSERT_EQ(list.sections[0].entries.size(), 2u);
  EXPECT_EQ(list.sections[0].entries[0].name, "Show");
  EXPECT_EQ(list.sections[0].entries[0].detail, "folder");
  EXPECT_EQ(list.sections[0].entries[1].detail, "archive");
  EXPECT_EQ(list.sections[1].heading, "Recent");
  std::vector<std::pair<std::string, std::string>> recent;
  for (const ChooserEntry& e : list.sections[1].entries) recent.emplace_back(e.name, e.detail);
  // A folder's own list by the folder; gone ones, the ones listed above and
  // the demo left out.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Sales", "~/old"}, {"A.CFG", "~/old"}, {"S.CFG", "~/DISC.ISO/SHOWS"}};
  EXPECT_EQ(recent, want);
  // Only the name shown is shortened to "Sales"; the entry keeps the path as it was remembered,
  // list file included.
  EXPECT_EQ(list.sections[1].entries[0].path, home + "/old/Sales/talpa.cfg");
  EXPECT_EQ(list.sections[2].heading, "Installed");
  EXPECT_EQ(list.sections[2].entries[0].path, dir + "/demo");
  // Nothing anywhere: no sections.
  EXPECT_TRUE(GatherChoices(dir + "/demo", {}, "", home).sections.empty());
  fs::remove_all(dir);
}

TEST(ChooserList, NamesInTheFontsCharacters) {
  // One character gives one byte: the euro sign's three bytes become a single "?", and so does a
  // stray or cut-off byte or a control character, with the text after it kept. The "bad" literal
  // is split because "\xFFb" would read the b as another hex digit.
  const struct {
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"Show", "Show"},
      {"Pr\xC3\xA4sentation", "Pr\x84sentation"},  // a-umlaut is CP437's 0x84
      {"caf\xC3\xA9", "caf\x82"},
      {"\xE2\x82\xAC 5", "? 5"},  // no euro sign in CP437
      {"bad\xFF"
       "byte",
       "bad?byte"},
      {"cut\xC3", "cut?"},
      {"tab\there", "tab?here"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.utf8), c.shown) << c.utf8;
}

}  // namespace
}  // namespace talpa::test

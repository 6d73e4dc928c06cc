// From the first parameter to where the presentation lies.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "archive/archive_maker.h"
#include "platform/presentation/presentation_choice.h"
#include "platform/presentation/state_folder.h"
#include "support/test_session.h"

namespace talpa {
namespace {

using test::MadeEntry;
using Type = MadeEntry::Type;

// Runs ChoosePresentation against a small tree of folders, archives and plain files, made anew for
// each test in a temporary folder. SetUp builds that tree, and Choose flattens a result into plain
// strings, so that the table tests can compare folder, first name and error side by side. Two
// further tests keep the chosen root and ask it how names are read, written and placed, once for a
// folder and once for a disc image. The StateFolder tests stand apart from the tree and work on
// environment variables and folder creation.
class Choice : public testing::Test {
 protected:
  void SetUp() override {
    start_ = test::MakeTempDir("choice");
    char real[4096];
    // Expected paths are built from start_ and compared as text, so links in the temporary path
    // are resolved first to leave one spelling.
    ASSERT_NE(::realpath(start_.c_str(), real), nullptr);
    start_ = real;
    // mkdir makes one level at a time, so /shows has to come before the folders in it.
    for (const char* d : {"/shows", "/shows/Sales", "/shows/two", "/shows/none", "/shows/dflt"}) {
      ASSERT_EQ(::mkdir((start_ + d).c_str(), 0755), 0);
    }
    test::WriteFile(start_ + "/shows/Sales/SHOW.CFG", "A.SCR\r\n");
    test::WriteFile(start_ + "/shows/Sales/A.SCR", "v 16\r\n");
    // Two lists, neither called talpa.cfg, make this folder ambiguous; the differing case of the
    // extensions shows that both still count as lists.
    test::WriteFile(start_ + "/shows/two/ONE.CFG", "");
    test::WriteFile(start_ + "/shows/two/TWO.cfg", "");
    test::WriteFile(start_ + "/shows/dflt/TALPA.CFG", "");
    test::WriteFile(start_ + "/shows/dflt/OTHER.CFG", "");
    test::WriteFile(start_ + "/shows/none/A.SCR", "");
    // Entry names mix upper and lower case so that lookups must ignore it. The lists lie at two
    // depths: Sales and Two are one folder down, Sales/Deep is two.
    ASSERT_TRUE(test::MakeArchive(start_ + "/SALES.ZIP", "zip", "",
                                  {{"readme.txt", "x"},
                                   {"Sales/", "", Type::kDir},
                                   {"Sales/Talpa.Cfg", "A.SCR\r\n"},
                                   {"Sales/A.SCR", "v 16\r\n"},
                                   {"Sales/Deep/", "", Type::kDir},
                                   {"Sales/Deep/DEEP.CFG", "A.SCR\r\n"},
                                   {"Two/", "", Type::kDir},
                                   {"Two/A.CFG", ""},
                                   {"Two/B.CFG", ""}}));
    // The extension gives no hint of the format, so this image can only be recognised by what it
    // holds.
    ASSERT_TRUE(
        test::MakeArchive(start_ + "/disc.bin", "iso9660", "",
                          {{"SHOWS/SALES.CFG", "S1.SCR\r\n"}, {"SHOWS/S1.SCR", "v 16\r\n"}}));
    test::WriteFile(start_ + "/BROKEN.ZIP", "this is not a zip at all");
    test::WriteFile(start_ + "/intro.scr", "v 16\r\n");
  }

  struct Seen {
    std::string folder, first, error;
    bool archive = false;
  };
  // A null first becomes nullopt, meaning no parameter was given at all, which is different from
  // an empty one.
  Seen Choose(const char* first) const {
    Result<PresentationChoice> chosen = first ? ChoosePresentation(std::string_view(first), start_)
                                              : ChoosePresentation(std::nullopt, start_);
    Seen seen;
    if (!chosen) {
      seen.first = "<none>";
      seen.error = chosen.error().reason;
      return seen;
    }
    const PresentationChoice& c = *chosen;
    // Cuts the temporary prefix, so start_ + "/shows/Sales" becomes "/shows/Sales". An empty
    // folder, or one outside start_, is passed on whole so that a mismatch shows in the failure.
    seen.folder = c.folder.empty() || c.folder.rfind(start_, 0) != 0
                      ? c.folder
                      : c.folder.substr(start_.size());
    seen.first = c.first ? *c.first : "<none>";
    // The root has no direct question for this here; refusing programs is taken as the mark of an
    // archive.
    seen.archive = c.root && !c.root->ProgramsAllowed();
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(c.root != nullptr) << (first ? first : "");
    return seen;
  }

  std::string start_;
};

TEST_F(Choice, FoldersListsAndScreens) {
  struct Case {
    const char* first;
    const char* folder;  // relative to the start; "" stays
    const char* seen_first;
  };
  // A name given by the user keeps its typed case, as "show.cfg" does though the file is SHOW.CFG;
  // a list picked from a folder comes back as it is stored. The folder part takes the stored case
  // either way.
  const Case cases[] = {
      {nullptr, "", "<none>"},
      {"talpa.cfg", "", "talpa.cfg"},  // bare names as ever, found or not
      {"INTRO.SCR", "", "INTRO.SCR"},
      {"missing.cfg", "", "missing.cfg"},
      {"shows/Sales/SHOW.CFG", "/shows/Sales", "SHOW.CFG"},
      {"SHOWS\\SALES\\show.cfg", "/shows/Sales", "show.cfg"},  // DOS names find it too
      {"shows/Sales/A.SCR", "/shows/Sales", "A.SCR"},
      {"shows/Sales/MISSING.SCR", "/shows/Sales", "MISSING.SCR"},  // plays as a missing screen
      {"shows/Sales", "/shows/Sales", "SHOW.CFG"},                 // a folder: its only list
      {"shows/sales/", "/shows/Sales", "SHOW.CFG"},
      {"shows/dflt", "/shows/dflt", "TALPA.CFG"},  // talpa.cfg before the others
      {"./shows/../shows/Sales", "/shows/Sales", "SHOW.CFG"},
  };
  for (const Case& c : cases) {
    const Seen seen = Choose(c.first);
    EXPECT_EQ(seen.error, "") << (c.first ? c.first : "(none)");
    EXPECT_EQ(seen.folder, c.folder) << (c.first ? c.first : "(none)");
    EXPECT_EQ(seen.first, c.seen_first) << (c.first ? c.first : "(none)");
    EXPECT_FALSE(seen.archive);
  }
}

TEST_F(Choice, ArchivesAndPathsThroughThem) {
  struct Case {
    const char* first;
    const char* seen_first;
  };
  // Sales/Talpa.Cfg, Two/A.CFG and Two/B.CFG are equally near the root, yet the bare archive name
  // is not ambiguous: the one called talpa.cfg, in any case, is taken.
  const Case cases[] = {
      {"SALES.ZIP", "Talpa.Cfg"},  // nearest the root
      {"sales.zip", "Talpa.Cfg"},
      {"SALES.ZIP/SALES/DEEP", "DEEP.CFG"},
      {"SALES.ZIP/Sales/A.SCR", "A.SCR"},
      {"SALES.ZIP\\SALES\\MISSING.SCR", "MISSING.SCR"},
      {"disc.bin", "SALES.CFG"},  // known by its contents
      {"disc.bin/shows/sales.cfg", "sales.cfg"},
  };
  for (const Case& c : cases) {
    const Seen seen = Choose(c.first);
    EXPECT_EQ(seen.error, "") << c.first;
    EXPECT_EQ(seen.folder, "") << c.first;  // an archive changes no directory
    EXPECT_EQ(seen.first, c.seen_first) << c.first;
    EXPECT_TRUE(seen.archive) << c.first;
  }
}

TEST_F(Choice, ErrorsSayWhatIsWrong) {
  struct Case {
    const char* first;
    const char* error;
  };
  // Messages repeat the folder as the user typed it but list the files as stored: "SALES.ZIP/TWO"
  // is answered with "Two/A.CFG". For a missing folder the whole folder part is named, without the
  // last component.
  const Case cases[] = {
      {"nowhere/SHOW.CFG", "nowhere: no such folder"},
      {"shows/nowhere/deeper/X.SCR", "shows/nowhere/deeper: no such folder"},
      {"shows/two",
       "shows/two: several screen lists and no talpa.cfg (ONE.CFG, TWO.cfg); name the "
       "one to play"},
      {"shows/none", "shows/none: no screen list (talpa.cfg or a .CFG file) in this folder"},
      {"SALES.ZIP/TWO",
       "SALES.ZIP/TWO: several screen lists and no talpa.cfg (Two/A.CFG, "
       "Two/B.CFG); name the one to play"},
      {"SALES.ZIP/NOPE/A.SCR", "SALES.ZIP/NOPE/A.SCR: the archive has no folder NOPE"},
      {"intro.scr/X.SCR", "intro.scr: not a folder or an archive"},
  };
  for (const Case& c : cases) EXPECT_EQ(Choose(c.first).error, c.error) << c.first;
  // Only the start is compared, since the text in the brackets is the reader's own reason.
  EXPECT_EQ(Choose("BROKEN.ZIP").error.rfind("BROKEN.ZIP: cannot be read as an archive (", 0), 0u);
}

TEST_F(Choice, NamesNotFoundInTheFolderComeFromWhereTheUserStarted) {
  // A batch file of the time: started from the disc's root, the list in a
  // folder names its screens from the root.
  ASSERT_EQ(::mkdir((start_ + "/PRES/").c_str(), 0755), 0);
  // Seen from inside PRES this name would mean PRES/PRES/S1.SCR, which does not exist.
  test::WriteFile(start_ + "/PRES/LIST.CFG", "PRES\\S1.SCR\r\n");
  test::WriteFile(start_ + "/PRES/S1.SCR", "v 16\r\n");
  test::WriteFile(start_ + "/PRES/LOCAL.SCR", "v 16\r\n");
  Result<PresentationChoice> chosen =
      ChoosePresentation(std::string_view("PRES\\LIST.CFG"), start_);
  ASSERT_TRUE(chosen && chosen->root);
  PresentationChoice& c = *chosen;
  ASSERT_EQ(c.folder, start_ + "/PRES");
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  // Paths found in the presentation's folder come back relative, so they hold only while that
  // folder is the current directory.
  ASSERT_EQ(::chdir(c.folder.c_str()), 0);
  EXPECT_EQ(c.root->PathToRead("LOCAL.SCR"), "LOCAL.SCR");
  // Nothing matches below PRES, so the name is tried from start_ and comes back absolute, in its
  // stored case.
  EXPECT_EQ(c.root->PathToRead("pres\\s1.scr"), start_ + "/PRES/S1.SCR");
  EXPECT_EQ(c.root->Lookup("PRES\\S1.SCR"), PresentationRoot::Found::kFile);
  // In a folder a missing name comes back unchanged; an archive answers nullopt instead.
  EXPECT_EQ(c.root->PathToRead("MISSING.SCR"), "MISSING.SCR");
  EXPECT_EQ(c.root->PathToWrite("pres\\s1.scr"), "pres/s1.scr");  // never written back there
  EXPECT_FALSE(c.root->ResumeInStateFolder());
  // Where the files lie in the presentation's place (what talpa-web packs):
  // a name found from where the user started lies outside it.
  ::symlink((start_ + "/intro.scr").c_str(), (start_ + "/PRES/OUT.SCR").c_str());
  EXPECT_EQ(c.root->PlacePath("local.scr"), "LOCAL.SCR");
  EXPECT_EQ(c.root->PlacePath("PRES\\S1.SCR"), std::nullopt);
  EXPECT_EQ(c.root->PlacePath("OUT.SCR"), std::nullopt) << "a link out of the folder";
  EXPECT_EQ(c.root->PlacePath("MISSING.SCR"), std::nullopt);
  EXPECT_EQ(c.root->PlaceFolder(), "");
  // The comparison is exact, so the sorted order counts, as does the absence of OUT.SCR, whose
  // target lies outside.
  EXPECT_EQ(c.root->PlaceFiles(), (std::vector<std::string>{"LIST.CFG", "LOCAL.SCR", "S1.SCR"}));
  // The current directory belongs to the whole process, so later tests need it put back.
  ASSERT_EQ(::chdir(old), 0);
}

TEST_F(Choice, AnArchiveReadsInsideAndFromItsRoot) {
  Result<PresentationChoice> chosen =
      ChoosePresentation(std::string_view("disc.bin/SHOWS/SALES.CFG"), start_);
  ASSERT_TRUE(chosen && chosen->root);
  PresentationChoice& c = *chosen;
  PresentationRoot& root = *c.root;
  // The list lies in SHOWS, so a bare name is looked up there first.
  EXPECT_EQ(root.Lookup("S1.SCR"), PresentationRoot::Found::kFile);
  EXPECT_EQ(root.Lookup("SHOWS\\S1.SCR"), PresentationRoot::Found::kFile);  // from the root
  EXPECT_EQ(root.Lookup("\\SHOWS"), PresentationRoot::Found::kFolder);
  EXPECT_EQ(root.Lookup("NONE.SCR"), PresentationRoot::Found::kNothing);
  // The answer is a path that ordinary file reading can open, though the entry itself lies inside
  // the image.
  const auto path = root.PathToRead("s1.scr");
  ASSERT_TRUE(path);
  EXPECT_EQ(test::ReadFile(*path), "v 16\r\n");
  EXPECT_EQ(root.PathToRead("NONE.SCR"), std::nullopt);
  EXPECT_EQ(root.PathToWrite("resume"), std::nullopt);
  // Nothing can be written inside the archive, so the resume state has to go elsewhere.
  EXPECT_TRUE(root.ResumeInStateFolder());
  // The double slash parts the archive's own path from the stored path inside it.
  EXPECT_EQ(root.Identity("SALES.CFG"), start_ + "/disc.bin//SHOWS/SALES.CFG");
  // Place paths count from the archive's root, wherever the list lies.
  EXPECT_EQ(root.PlacePath("s1.scr"), "SHOWS/S1.SCR");
  EXPECT_EQ(root.PlacePath("\\SHOWS"), std::nullopt) << "a folder";
  EXPECT_EQ(root.PlaceFolder(), "SHOWS");
  // Takes a path counted from the archive's root, as PlacePath returns it, and not a name relative
  // to the list.
  const auto placed = root.PathToReadPlaced("SHOWS/SALES.CFG");
  ASSERT_TRUE(placed);
  EXPECT_EQ(test::ReadFile(*placed), "S1.SCR\r\n");
}

TEST(StateFolder, XdgStateHomeOrTheHome) {
  const char* old_state = std::getenv("XDG_STATE_HOME");
  // Copied at once, because the pointer from getenv may not outlive the setenv calls below.
  const std::string saved_state = old_state ? old_state : "";
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  ::setenv("XDG_STATE_HOME", "/state", 1);
  EXPECT_EQ(StateFolder(), "/state/talpa");
  ::setenv("XDG_STATE_HOME", "relative/state", 1);  // ignored
  ::setenv("HOME", "/home/viewer", 1);
  EXPECT_EQ(StateFolder(), "/home/viewer/.local/state/talpa");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(StateFolder(), "/home/viewer/.local/state/talpa");
  const std::string a = ResumeStatePath("/media/cd/SALES.ZIP//SALES/TALPA.CFG");
  // The readable part comes from what follows the double slash, with the inner slash turned into
  // an underscore. What follows the last dash must tell apart archives whose readable parts are
  // equal, as with cd and cd2 below.
  EXPECT_EQ(a.rfind("/home/viewer/.local/state/talpa/resume-SALES_TALPA.CFG-", 0), 0u) << a;
  // The same presentation must give the same path each time, or a saved state could not be found
  // again.
  EXPECT_EQ(a, ResumeStatePath("/media/cd/SALES.ZIP//SALES/TALPA.CFG"));
  EXPECT_NE(a, ResumeStatePath("/media/cd2/SALES.ZIP//SALES/TALPA.CFG"));
  EXPECT_NE(a, ResumeStatePath("/media/cd/SALES.ZIP//SALES/talpa.cfg"));
  // The variable is already unset here, so it needs restoring only if it was set before; HOME
  // still holds the test's value and needs both branches.
  if (old_state) ::setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
  if (old_home) {
    ::setenv("HOME", saved_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(StateFolder, MakesTheFoldersPrivate) {
  const std::string dir = test::MakeTempDir("statefolders");
  // The last component is the file to be written later, so only a, b and c are made.
  ASSERT_TRUE(MakeParentFolders(dir + "/a/b/c/resume-x"));
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/a/b/c").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A plain file where a folder is needed must be reported as a failure.
  test::WriteFile(dir + "/file", "");
  EXPECT_FALSE(MakeParentFolders(dir + "/file/resume-x"));
}

}  // namespace
}  // namespace talpa

// DOS names on a Unix file system, and reading whole files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/os/file_system.h"
#include "platform/platform.h"
#include "platform/presentation/dos_names.h"
#include "platform/presentation/dos_path.h"
#include "platform/presentation/presentation_root.h"
#include "support/test_session.h"

namespace talpa {
namespace {

class DosNames : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("dosnames");
    ::mkdir((dir_ + "/Pics").c_str(), 0755);
    ::mkdir((dir_ + "/Pics/sub").c_str(), 0755);
    test::WriteFile(dir_ + "/Pics/Logo.pcx", "logo");
    test::WriteFile(dir_ + "/Pics/sub/deep.txt", "deep");
    test::WriteFile(dir_ + "/intro.scr", "intro");
    test::WriteFile(dir_ + "/CASE", "upper");
    test::WriteFile(dir_ + "/case", "lower");
    ASSERT_NE(::getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    root_ = CurrentFolderRoot();
  }
  void TearDown() override { ASSERT_EQ(::chdir(old_cwd_), 0); }

  std::string dir_;
  char old_cwd_[4096] = {};
  std::unique_ptr<FolderRoot> root_;
};

TEST_F(DosNames, ResolveCaseAndBackslashes) {
  struct Case {
    const char* dos;
    std::string unix_path;
  };
  // Matching goes component by component and returns the spelling found on disk. An exact name
  // wins over a folded match, and "Case" picks "CASE" because 'A' sorts before 'a'. If a component
  // is missing, the typed letters are kept throughout and just the separators change: PICS stays
  // PICS even though Pics exists.
  const Case cases[] = {
      {"intro.scr", "intro.scr"},
      {"INTRO.SCR", "intro.scr"},
      {"PICS\\LOGO.PCX", "Pics/Logo.pcx"},
      {"pics/logo.PCX", "Pics/Logo.pcx"},
      {"PICS\\SUB\\DEEP.TXT", "Pics/sub/deep.txt"},
      {".\\Pics\\..\\INTRO.scr", "./Pics/../intro.scr"},
      {"case", "case"},  // exists as written
      {"CASE", "CASE"},
      {"Case", "CASE"},  // several match: the first in byte order
      {"MISSING.SCR", "MISSING.SCR"},
      {"PICS\\MISSING\\X", "PICS/MISSING/X"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveDosPath(c.dos), c.unix_path) << c.dos;
  EXPECT_EQ(ResolveDosPath(dir_ + "/PICS/LOGO.PCX"), dir_ + "/Pics/Logo.pcx");
}

// The root matches names through one listing of each folder: the same
// answers as listing the folder for every name, exact names first, and a
// change to the folder seen at once.
TEST_F(DosNames, TheRootsListingsMatchAsEveryListingDid) {
  test::WriteFile(dir_ + "/Pics/LOGO.PCX", "upper");
  test::WriteFile(dir_ + "/Pics/logo.PCX", "mixed");
  struct Case {
    const char* dos;
    const char* unix_path;
  };
  const Case cases[] = {
      {"INTRO.SCR", "intro.scr"},
      {"PICS\\SUB\\DEEP.TXT", "Pics/sub/deep.txt"},
      {"pics\\logo.pcx", "Pics/LOGO.PCX"},  // three fold alike: the first in byte order
      {"Pics\\logo.PCX", "Pics/logo.PCX"},  // as written
      {"PICS\\Logo.pcx", "Pics/Logo.pcx"},  // as written after the folder's own case
      {"Case", "CASE"},
      {"PICS\\MISSING\\X", "PICS/MISSING/X"},
      {"MISSING.SCR", "MISSING.SCR"},
  };
  // Folders just changed are listed at every question; these are kept once
  // their stamps are a step of the file system's clock old.
  for (const bool settled : {false, true}) {
    if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& c : cases) {
        EXPECT_EQ(root_->PathToRead(c.dos), std::optional<std::string>(c.unix_path))
            << c.dos << " " << settled;
        EXPECT_EQ(ResolveDosPath(c.dos), c.unix_path) << c.dos;
      }
    }
  }
  test::WriteFile(dir_ + "/Pics/New.pcx", "new");
  EXPECT_EQ(ReadDosFile(*root_, "PICS\\NEW.PCX", kLargestDosFile),
            std::optional<std::string>("new"));
  ASSERT_EQ(::unlink((dir_ + "/Pics/LOGO.PCX").c_str()), 0);
  EXPECT_EQ(root_->PathToRead("pics\\logo.pcx"), std::optional<std::string>("Pics/Logo.pcx"));
  ASSERT_EQ(::rename((dir_ + "/intro.scr").c_str(), (dir_ + "/Intro.Scr").c_str()), 0);
  EXPECT_EQ(root_->PathToRead("INTRO.SCR"), std::optional<std::string>("Intro.Scr"));
}

TEST_F(DosNames, ReadDosFileReadsRegularFilesOnly) {
  EXPECT_EQ(ReadDosFile(*root_, "PICS\\SUB\\DEEP.TXT", kLargestDosFile),
            std::optional<std::string>("deep"));
  EXPECT_EQ(ReadDosFile(*root_, "Intro.Scr", kLargestDosFile), std::optional<std::string>("intro"));
  EXPECT_EQ(ReadDosFile(*root_, "missing", kLargestDosFile), std::nullopt);
  EXPECT_EQ(ReadDosFile(*root_, "PICS", kLargestDosFile),
            std::nullopt);  // a directory cannot be opened as a file
  test::WriteFile(dir_ + "/empty", "");
  EXPECT_EQ(ReadDosFile(*root_, "EMPTY", kLargestDosFile), std::optional<std::string>(""));
}

TEST_F(DosNames, TheCapEndsTheReadingAndTheFileStaysAsItIs) {
  struct Case {
    std::size_t cap;
    const char* read;
  };
  for (const Case c : {Case{0, ""}, Case{3, "int"}, Case{5, "intro"}, Case{100, "intro"}}) {
    EXPECT_EQ(ReadDosFile(*root_, "INTRO.SCR", c.cap), std::optional<std::string>(c.read)) << c.cap;
  }
  // A file past the reader's block size, cut inside a block.
  const std::string big(200'000, 'b');
  test::WriteFile(dir_ + "/big", big);
  EXPECT_EQ(ReadWholeFile(dir_ + "/big", 70'000)->size(), 70'000u);
  EXPECT_EQ(ReadWholeFile(dir_ + "/big", kLargestDosFile), std::optional<std::string>(big));
}

TEST_F(DosNames, WholeFileWritesAndTheAtomicReplace) {
  const std::string path = dir_ + "/out.txt";
  ASSERT_TRUE(WriteWholeFile(path, "first"));
  // The target already exists here, so the replacement must take over the old content entirely and
  // keep the CR LF bytes as given.
  ASSERT_TRUE(ReplaceFileAtomically(path, "second\r\n"));
  EXPECT_EQ(test::ReadFile(path), "second\r\n");
  EXPECT_FALSE(WriteWholeFile(dir_ + "/no/such/dir/x", "x"));
  EXPECT_FALSE(ReplaceFileAtomically(dir_ + "/no/such/dir/x", "x"));
  EXPECT_TRUE(IsRegularFile(path));
  EXPECT_FALSE(IsRegularFile(dir_ + "/Pics"));
  EXPECT_TRUE(MakeDirectories(dir_ + "/made/deep"));
  EXPECT_TRUE(MakeDirectories(dir_ + "/made/deep"));  // already there
  // A regular file stands where a parent directory would be needed, so creation has to fail.
  EXPECT_FALSE(MakeDirectories(path + "/under_a_file"));
}

}  // namespace
}  // namespace talpa

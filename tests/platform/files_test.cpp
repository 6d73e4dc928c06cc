// DOS names on a Unix file system, and reading whole files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/os/file_system.h"
#include "platform/platform.h"
#include "support/test_session.h"
#include "platform/presentation/dos_names.h"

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
  }
  void TearDown() override { ASSERT_EQ(::chdir(old_cwd_), 0); }

  std::string dir_;
  char old_cwd_[4096] = {};
};

TEST_F(DosNames, ResolveCaseAndBackslashes) {
  struct Case {
    const char* dos;
    std::string unix_path;
  };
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

TEST_F(DosNames, ReadDosFileReadsRegularFilesOnly) {
  EXPECT_EQ(ReadDosFile("PICS\\SUB\\DEEP.TXT", kLargestDosFile),
            std::optional<std::string>("deep"));
  EXPECT_EQ(ReadDosFile("Intro.Scr", kLargestDosFile), std::optional<std::string>("intro"));
  EXPECT_EQ(ReadDosFile("missing", kLargestDosFile), std::nullopt);
  EXPECT_EQ(ReadDosFile("PICS", kLargestDosFile),
            std::nullopt);  // a directory cannot be opened as a file
  test::WriteFile(dir_ + "/empty", "");
  EXPECT_EQ(ReadDosFile("EMPTY", kLargestDosFile), std::optional<std::string>(""));
}

TEST_F(DosNames, TheCapEndsTheReadingAndTheFileStaysAsItIs) {
  struct Case {
    std::size_t cap;
    const char* read;
  };
  for (const Case c : {Case{0, ""}, Case{3, "int"}, Case{5, "intro"}, Case{100, "intro"}}) {
    EXPECT_EQ(ReadDosFile("INTRO.SCR", c.cap), std::optional<std::string>(c.read)) << c.cap;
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
  ASSERT_TRUE(ReplaceFileAtomically(path, "second\r\n"));
  EXPECT_EQ(test::ReadFile(path), "second\r\n");
  EXPECT_FALSE(WriteWholeFile(dir_ + "/no/such/dir/x", "x"));
  EXPECT_FALSE(ReplaceFileAtomically(dir_ + "/no/such/dir/x", "x"));
  EXPECT_TRUE(IsRegularFile(path));
  EXPECT_FALSE(IsRegularFile(dir_ + "/Pics"));
  EXPECT_TRUE(MakeDirectories(dir_ + "/made/deep"));
  EXPECT_TRUE(MakeDirectories(dir_ + "/made/deep"));  // already there
  EXPECT_FALSE(MakeDirectories(path + "/under_a_file"));
}

}  // namespace
}  // namespace talpa

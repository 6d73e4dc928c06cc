// Starting outside programs: the search, no shell, the DOS error codes and
// the exec log.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/presentation/dos_path.h"
#include "platform/programs/programs.h"
#include "support/test_session.h"

namespace talpa {
namespace {

class Programs : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("programs");
    bin_ = dir_ + "/bin";
    cwd_ = dir_ + "/cwd";
    ::mkdir(bin_.c_str(), 0755);
    ::mkdir(cwd_.c_str(), 0755);
    // The program records its arguments, one a line, into args.txt of the
    // current directory.
    MakeScript(bin_ + "/vplay", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > args.txt\n");
    MakeScript(cwd_ + "/Local.exe", "#!/bin/sh\necho local > args.txt\n");
    MakeScript(bin_ + "/local.exe", "#!/bin/sh\necho path > args.txt\n");
    test::WriteFile(bin_ + "/readme.exe", "not a program");  // not executable
    MakeScript(bin_ + "/noformat.com", "just text, no interpreter line\n");
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    ::setenv("PATH", ("/nonexistent;" + bin_ + ":" + old_path_).c_str(), 1);
    ASSERT_NE(::getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(::chdir(cwd_.c_str()), 0);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    ASSERT_EQ(::chdir(old_cwd_), 0);
  }
  static void MakeScript(const std::string& path, const std::string& text) {
    test::WriteFile(path, text);
    ::chmod(path.c_str(), 0755);
  }
  // The search along PATH is --programs path; the default keeps to the folder.
  std::unique_ptr<Platform> Make(bool safe = false, ProgramPolicy programs = ProgramPolicy::kPath) {
    PlatformConfig o;
    o.headless = true;
    o.safe = safe;
    o.programs = programs;
    // NOFORMAT.COM is text, which DOS would run: without an emulator it
    // fails as a host program would.
    o.dos_emulator = "none";
    o.exec_log_path = dir_ + "/exec.log";
    return MakePlatform(o);
  }
  std::string Args() { return test::ReadFile(cwd_ + "/args.txt"); }

  std::string dir_, bin_, cwd_, old_path_;
  char old_cwd_[4096] = {};
};

TEST_F(Programs, RunsWithTheTailSplitOnBlanksAndNoShell) {
  auto p = Make();
  EXPECT_EQ(RunProgram(*p, "VPLAY.EXE", " SOUND.VOC  /q $HOME;x `y`"), 0);
  EXPECT_EQ(Args(), "SOUND.VOC\n/q\n$HOME;x\n`y`\n");
}

TEST_F(Programs, SearchOrderAndNames) {
  struct Case {
    const char* name;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"LOCAL.EXE", "./Local.exe"},  // the current directory comes first
      {"vplay.exe", bin_ + "/vplay"},
      {"VPLAY", bin_ + "/vplay"},
      {"VPLAY.COM", bin_ + "/vplay"},
      {"VPLAY.BAT", std::nullopt},
      {"NOFORMAT", bin_ + "/noformat.com"},
      {"nothing.exe", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindProgram(c.name), c.found) << c.name;
  EXPECT_EQ(FindProgram(bin_ + "\\VPLAY.EXE"), bin_ + "/vplay");
}

TEST_F(Programs, ErrorCodesAndTheExecLog) {
  auto p = Make();
  EXPECT_EQ(RunProgram(*p, "COMMAND.COM", "/c X.BAT a"), 2);
  EXPECT_EQ(RunProgram(*p, "README.EXE", ""), 11);
  EXPECT_EQ(RunProgram(*p, "NOFORMAT.COM", ""), 11);
  EXPECT_EQ(RunProgram(*p, "LOCAL.EXE", "x"), 0);
  EXPECT_EQ(Args(), "local\n");
  EXPECT_EQ(test::ReadFile(dir_ + "/exec.log"),
            "COMMAND.COM\t/c X.BAT a\t2\nREADME.EXE\t\t11\nNOFORMAT.COM\t\t11\nLOCAL.EXE\tx\t0\n");
}

TEST_F(Programs, HostStartsOnlyProgramsInsideThePresentationsFolder) {
  ::mkdir((cwd_ + "/Sub").c_str(), 0755);
  MakeScript(cwd_ + "/Sub/Tool.exe", "#!/bin/sh\necho sub > args.txt\n");
  MakeScript(cwd_ + "/unixtool", "#!/bin/sh\necho unix > args.txt\n");
  ASSERT_EQ(::symlink((bin_ + "/vplay").c_str(), (cwd_ + "/OUT.EXE").c_str()), 0);
  struct Case {
    std::string name;
    int code;
    const char* ran;  // what args.txt holds afterwards ("" nothing ran)
  };
  const Case cases[] = {
      {"LOCAL.EXE", 0, "local\n"},    // in the folder, any case
      {"local", 0, "local\n"},        // a bare name finds NAME.EXE
      {"SUB\\TOOL.EXE", 0, "sub\n"},  // a folder below, DOS separators
      {"VPLAY.EXE", 5, ""},           // only on PATH: refused
      {"OUT.EXE", 5, ""},             // a link that leads out of the folder
      {"..\\bin\\vplay", 5, ""},      // ".." leaves the folder
      {bin_ + "/vplay", 5, ""},       // an absolute name
      {"UNIXTOOL.EXE", 5, ""},        // NAME.EXE finds the Unix NAME only with path
      {"NOTHING.EXE", 2, ""},         // nowhere at all
  };
  testing::internal::CaptureStderr();
  auto p = Make(false, ProgramPolicy::kHost);  // the programs here are host scripts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink((cwd_ + "/args.txt").c_str());
    EXPECT_EQ(RunProgram(*p, c.name, ""), c.code);
    EXPECT_EQ(test::ReadFile(cwd_ + "/args.txt"), c.ran);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  // One line the first time a start is refused, naming the option that allows it.
  EXPECT_EQ(err,
            "talpa: VPLAY.EXE: not started: it lies outside the presentation's folder "
            "(--programs path allows it)\n");
  EXPECT_NE(test::ReadFile(dir_ + "/exec.log").find("OUT.EXE\t\t5\n"), std::string::npos);
}

TEST_F(Programs, NoneRefusesEveryStartWithOneLine) {
  testing::internal::CaptureStderr();
  auto p = Make(false, ProgramPolicy::kNone);
  EXPECT_EQ(RunProgram(*p, "LOCAL.EXE", ""), 5);
  EXPECT_EQ(RunProgram(*p, "VPLAY.EXE", ""), 5);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("--programs folder"), std::string::npos) << err;
  EXPECT_EQ(Args(), "");
}

TEST_F(Programs, SafeRefusesEveryStart) {
  auto p = Make(/*safe=*/true);
  EXPECT_EQ(RunProgram(*p, "VPLAY.EXE", "A.VOC"), 5);
  EXPECT_EQ(RunProgram(*p, "MISSING.EXE", ""), 5);
  EXPECT_EQ(Args(), "");
  EXPECT_EQ(test::ReadFile(dir_ + "/exec.log"), "VPLAY.EXE\tA.VOC\t5\nMISSING.EXE\t\t5\n");
}

}  // namespace
}  // namespace talpa

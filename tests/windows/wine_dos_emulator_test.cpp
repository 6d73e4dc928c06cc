// DOS programs from talpa.exe under Wine, in a stand-in DOS emulator (no
// Windows DOSBox is to be had here) that records its arguments and the
// configuration TALPA wrote, and plays the program line into the folder
// mounted as C:. Wine starts slowly: each run checks several things.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <dirent.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_reader.h"
#include "support/test_session.h"
#include "windows/wine.h"

namespace talpa::test {
namespace {

namespace fs = std::filesystem;

// A path of the Unix side as Windows programs under Wine name it.
std::string WinePath(const std::string& unix_path) {
  std::string out = "Z:" + unix_path;
  for (char& c : out) c = c == '/' ? '\\' : c;
  return out;
}

// The processes whose command line holds `text`.
int ProcessesMentioning(const std::string& text) {
  int count = 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/cmdline", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find(text) != std::string::npos) ++count;
  }
  ::closedir(proc);
  return count;
}

// Polls until `done` or the deadline; whether it came true.
template <typename Done>
bool Within(std::chrono::seconds deadline, Done done) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A variable of the Wine runs for one scope.
struct SetForScope {
  SetForScope(const char* name, const std::string& value) : name_(name) {
    ::setenv(name, value.c_str(), 1);
  }
  ~SetForScope() { ::unsetenv(name_); }
  const char* name_;
};

class WineDos : public Wine {
 protected:
  void SetUp() override {
    Wine::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists(build_ + "/talpa-test-dos-emulator.exe"))
      GTEST_SKIP() << "no talpa-test-dos-emulator.exe in " << build_;
    // Blanks in both folders: the arguments and the mount are quoted.
    show_ = dir_ + "/the show";
    emulator_dir_ = dir_ + "/My Emulator";
    fs::create_directories(show_ + "/SUB");
    fs::create_directories(emulator_dir_);
    fs::copy_file(build_ + "/talpa-test-dos-emulator.exe", emulator_dir_ + "/EMU.EXE");
    // Any bytes that are neither a Windows program nor a script make a .COM.
    for (const char* com : {"/MK.COM", "/LOOP.COM", "/SUB/DEEP.COM"})
      WriteFile(show_ + com, "\xb4\x4c\xcd\x21");
    WriteFile(show_ + "/GO.BAT", "@echo off\r\nMK.COM %1 and %2\r\n");
  }
  std::vector<std::string> Options(std::vector<std::string> extra) const {
    std::vector<std::string> args{"--headless", "--exec-log", "exec.log"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  RunResult Play(const std::vector<std::string>& options, const std::string& script) const {
    WriteFile(show_ + "/A.SCR", script);
    std::vector<std::string> args = Options(options);
    args.push_back("A.SCR");
    return RunWine(args, show_);
  }
  std::vector<std::string> WithEmulator(std::vector<std::string> more = {}) const {
    more.insert(more.begin(), {"--dos-emulator", WinePath(emulator_dir_ + "/EMU.EXE")});
    return more;
  }
  std::string Recorded(const std::string& name) const {
    return WithoutCr(ReadFile(emulator_dir_ + "/" + name));
  }
  std::string Log() const { return ReadFile(show_ + "/exec.log"); }

  std::string show_, emulator_dir_;
};

// The configuration mounts the presentation's folder as C: and runs the
// program with its tail, the user's settings after ours; a batch file goes
// through the emulator's shell; the log has the DOS error of the attempt,
// never the program's exit code, and the script goes on.
TEST_F(WineDos, ProgramsRunInTheEmulatorWithTheirConfiguration) {
  WriteFile(dir_ + "/user.conf", "[cpu]\ncycles=12345\n");
  struct Case {
    const char* line;
    const char* ran;  // the command the emulator ran
    const char* logged;
  };
  const Case cases[] = {
      {"s MK.COM hello world", "MK.COM hello world", "MK.COM\thello world\t0\n"},
      {"h GO.BAT one two", "CALL GO.BAT one two", "COMMAND.COM\t/c GO.BAT one two\t0\n"},
      {"z sub\\deep.com x", "SUB\\DEEP.COM x", "sub\\deep.com\tx\t0\n"},
      // The emulator's shell reads these, as the DOS shell did.
      {"s MK.COM a>b \"q r\" %1 ^x", "MK.COM a>b \"q r\" %1 ^x", "MK.COM\ta>b \"q r\" %1 ^x\t0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(show_ + "/RAN.TXT");
    fs::remove(emulator_dir_ + "/conf.txt");
    const RunResult r = Play(WithEmulator({"--dos-emulator-conf", WinePath(dir_ + "/user.conf"),
                                           "--snapshot", "after.png"}),
                             std::string(c.line) + "\r\nO14\r\nRF0 0 100 100\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(WithoutCr(ReadFile(show_ + "/RAN.TXT")), std::string(c.ran) + "\n");
    EXPECT_EQ(Log(), c.logged);
    EXPECT_EQ(r.err, "");
    const PngImage after = ReadPng(show_ + "/after.png");
    ASSERT_TRUE(after.ok);
    EXPECT_NE(after.Index(50, 50), 0) << "the script drew after the program";
  }
  // Two arguments, the configuration in the run's own folder, named as
  // Windows names files.
  const std::string args = Recorded("args.txt");
  ASSERT_TRUE(args.starts_with("-conf\n")) << args;
  EXPECT_TRUE(args.ends_with("\\0-dos-emulator.conf\n")) << args;
  EXPECT_EQ(args.find('/'), std::string::npos) << args;
  EXPECT_EQ(std::count(args.begin(), args.end(), '\n'), 2) << args;
  const std::string conf = Recorded("conf.txt");
  const std::size_t ours = conf.find("nosound=true\n");
  const std::size_t users = conf.find("[cpu]\ncycles=12345\n");
  const std::size_t mount = conf.find("[autoexec]\nmount c \"" + WinePath(show_) + "\"\nc:\n");
  EXPECT_NE(ours, std::string::npos) << conf;
  EXPECT_NE(users, std::string::npos) << conf;
  EXPECT_NE(mount, std::string::npos) << conf;
  EXPECT_LT(ours, users) << "the user's settings come after ours\n" << conf;
  EXPECT_LT(users, mount) << conf;
  EXPECT_TRUE(conf.ends_with("MK.COM a>b \"q r\" %%1 ^x\nexit\n")) << conf;
}

// A folder whose name the ANSI code page cannot hold is mounted by its short
// form, which an emulator reading its configuration through the narrow calls
// opens (Wine's code page is 1252, as on most Western Windows systems).
TEST_F(WineDos, AFolderOutsideTheAnsiCodePageIsMountedByItsShortForm) {
  const std::string base = FolderOnC();
  ASSERT_FALSE(base.empty());
  const std::string show = base + "/Pr\u00e4sentation \u58f0\u97f3";
  fs::create_directories(show);
  WriteFile(show + "/MK.COM", "\xb4\x4c\xcd\x21");
  WriteFile(show + "/A.SCR", "s MK.COM hi\r\n");
  std::vector<std::string> args = WithEmulator({"--headless", "--exec-log", "exec.log"});
  args.push_back("A.SCR");
  const RunResult r = RunWine(args, show);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(show + "/exec.log"), "MK.COM\thi\t0\n") << r.err;
  EXPECT_EQ(WithoutCr(ReadFile(show + "/RAN.TXT")), "MK.COM hi\n") << Recorded("conf.txt");
}

// No emulator: error 11 and one line saying what to install; one is found
// by its usual names along PATH and in its usual install folder.
TEST_F(WineDos, TheEmulatorIsFoundOrNamedOnce) {
  for (const char* which : {"auto", "Z:\\nonexistent\\dosbox.exe"}) {
    SCOPED_TRACE(which);
    const RunResult r = Play({"--dos-emulator", which}, "s MK.COM a\r\nh MK.COM b\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Log(), "MK.COM\ta\t11\nMK.COM\tb\t11\n");
    const std::string err = WithoutCr(r.err);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("install DOSBox"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(show_ + "/RAN.TXT"));
  }

  // On PATH (Wine's own, which WINEPATH adds to): by "auto", and by a bare
  // name without its extension.
  fs::create_directories(dir_ + "/bin");
  fs::copy_file(build_ + "/talpa-test-dos-emulator.exe", dir_ + "/bin/dosbox.exe");
  {
    const SetForScope path("WINEPATH", WinePath(dir_ + "/bin"));
    for (const char* which : {"auto", "dosbox"}) {
      SCOPED_TRACE(which);
      fs::remove(show_ + "/RAN.TXT");
      const RunResult r = Play({"--dos-emulator", which}, "s MK.COM on path\r\n");
      EXPECT_EQ(Log(), "MK.COM\ton path\t0\n") << r.err;
      EXPECT_EQ(WithoutCr(ReadFile(show_ + "/RAN.TXT")), "MK.COM on path\n");
    }
  }

  // Installed where DOSBox's installer puts it, in the prefix's Program Files.
  const std::string installed = build_ + "/wineprefix/drive_c/Program Files (x86)/DOSBox-0.74-3";
  struct Removed {
    std::string path;
    ~Removed() { fs::remove_all(path); }
  } guard{installed};
  fs::create_directories(installed);
  fs::copy_file(build_ + "/talpa-test-dos-emulator.exe", installed + "/DOSBox.exe");
  fs::remove(show_ + "/RAN.TXT");
  const RunResult r = Play({}, "s MK.COM installed\r\n");
  EXPECT_EQ(Log(), "MK.COM\tinstalled\t0\n") << r.err;
  EXPECT_EQ(WithoutCr(ReadFile(show_ + "/RAN.TXT")), "MK.COM installed\n");
  EXPECT_TRUE(WithoutCr(ReadFile(installed + "/args.txt")).starts_with("-conf\n"));
}

// --max-time ends the emulator's whole job: the program it started too.
TEST_F(WineDos, MaxTimeEndsTheEmulatorsWholeJob) {
  const std::string needle = "My Emulator\\EMU.EXE";
  ASSERT_EQ(ProcessesMentioning(needle), 0) << "left by another test";
  RunResult r;
  std::thread player([&] {
    r = Play(WithEmulator({"--keys", "", "--max-time", "8000"}), "s LOOP.COM\r\nS880 100\r\n");
  });
  // The emulator and what it started are there while the program runs.
  const bool both =
      Within(std::chrono::seconds(60), [&] { return ProcessesMentioning(needle) == 2; });
  player.join();
  EXPECT_TRUE(both) << "the stand-in and its own child never ran together";
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("--max-time"), std::string::npos) << r.err;
  EXPECT_EQ(Log(), "") << "the run ended while the program ran";
  EXPECT_TRUE(Within(std::chrono::seconds(10), [&] { return ProcessesMentioning(needle) == 0; }))
      << "the emulator or its child outlived the run";
}

// A program of this system is started only when asked, --check tells each
// program's kind and fate, and a DOS program found along PATH has its own
// folder as D:.
TEST_F(WineDos, HostProgramsCheckAndPath) {
  fs::copy_file(build_ + "/talpa-test-child.exe", show_ + "/SETUP.EXE");
  WriteFile(show_ + "/talpa.cfg", "SETUP.EXE setup.txt\r\nB.SCR\r\n");
  WriteFile(show_ + "/B.SCR", "s MK.COM\r\nO2\r\n");
  RunResult r = RunWine(WithEmulator({"--check"}), show_);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(WithoutCr(r.out),
            "talpa.cfg:1: hint: starts SETUP.EXE, a host program: not started (--programs host "
            "starts it)\n"
            "B.SCR:1: hint: starts MK.COM, a DOS program: runs in the DOS emulator\n");
  r = Play(WithEmulator(), "s SETUP.EXE setup.txt\r\n");
  EXPECT_EQ(Log(), "SETUP.EXE\tsetup.txt\t5\n");
  EXPECT_FALSE(fs::exists(show_ + "/setup.txt"));
  EXPECT_NE(r.err.find("--programs host"), std::string::npos) << r.err;

  fs::create_directories(dir_ + "/tools");
  WriteFile(dir_ + "/tools/FAR.COM", "\xb4\x4c\xcd\x21");
  const SetForScope path("WINEPATH", WinePath(dir_ + "/tools"));
  r = Play(WithEmulator({"--programs", "path"}), "s FAR.COM x\r\n");
  EXPECT_EQ(Log(), "FAR.COM\tx\t0\n") << r.err;
  const std::string conf = Recorded("conf.txt");
  EXPECT_NE(conf.find("mount c \"" + WinePath(show_) + "\"\nmount d \"" +
                      WinePath(dir_ + "/tools") + "\"\nc:\nD:\\FAR.COM x\nexit\n"),
            std::string::npos)
      << conf;
}

// A program inside a zip runs on an extracted copy of the whole tree, gone
// with the run; the zip is never written.
TEST_F(WineDos, InsideAZipOnAnExtractedCopy) {
  const std::string zip = FindOnPath("zip");
  if (zip.empty()) GTEST_SKIP() << "zip is not installed";
  fs::remove(show_ + "/GO.BAT");
  WriteFile(show_ + "/SUB/A.SCR", "s DEEP.COM hi\r\nO2\r\n");
  ASSERT_EQ(RunCommand(zip, {"-q", "-r", dir_ + "/SHOW.ZIP", "."}, show_).exit_code, 0);
  const std::string before = ReadFile(dir_ + "/SHOW.ZIP");
  const RunResult r = RunWine(Options(WithEmulator({"SHOW.ZIP\\SUB\\A.SCR"})), dir_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ + "/exec.log"), "DEEP.COM\thi\t0\n");
  EXPECT_EQ(ReadFile(dir_ + "/SHOW.ZIP"), before);
  const std::string conf = Recorded("conf.txt");
  EXPECT_NE(conf.find("\nc:\ncd \\SUB\n\\SUB\\DEEP.COM hi\nexit\n"), std::string::npos) << conf;
  const std::size_t at = conf.find("mount c \"");
  ASSERT_NE(at, std::string::npos) << conf;
  std::string c = conf.substr(at + 9, conf.find('"', at + 9) - at - 9);
  ASSERT_TRUE(c.starts_with("C:\\") || c.starts_with("Z:\\")) << c;
  for (char& ch : c) ch = ch == '\\' ? '/' : ch;
  const std::string copy =
      c.starts_with("Z:") ? c.substr(2) : build_ + "/wineprefix/drive_c" + c.substr(2);
  EXPECT_FALSE(fs::exists(copy)) << copy << ": the copy outlived the run";
}

}  // namespace
}  // namespace talpa::test

// DOS programs run in the user's DOS emulator: assembled here, started by
// the player from scripts, their files looked at afterwards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "dos_fixtures.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa::test {
namespace {

// Has the player run small assembled DOS programs, batch files and shell scripts, and judges each
// run by the files left behind, the exec log and the output. Every test gets a fresh tree: the
// presentation in show_, the player's temporary folders in tmp_. Play writes the script and waits
// for the player to end; Log and Made read the results, so they come after it. A log line holds
// the program, its tail and a result, where 0 means it ran. Tests that must signal a live player
// fork it themselves from Command's arguments and find the emulator by its path under tmp_.
class DosPrograms : public testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves SetUp at once and the test body does not run, so nothing below has to
    // cope with missing tools.
    if (const std::string missing = MissingDosTools(); !missing.empty()) GTEST_SKIP() << missing;
    dir_ = MakeTempDir("dos");
    show_ = dir_ + "/show";
    tmp_ = dir_ + "/tmp";
    ::mkdir(show_.c_str(), 0755);
    ::mkdir(tmp_.c_str(), 0700);
    ::mkdir((show_ + "/SUB").c_str(), 0755);
    // The two .COM files write OUT.TXT into whatever directory is current, the .EXE writes
    // EXE.TXT. The name and place of the output therefore show what ran and where.
    ASSERT_TRUE(Assemble(TailWriterCom("OUT.TXT"), show_ + "/MK.COM"));
    ASSERT_TRUE(Assemble(TailWriterCom("OUT.TXT"), show_ + "/SUB/DEEP.COM"));
    ASSERT_TRUE(Assemble(TailWriterExe("EXE.TXT"), show_ + "/MK.EXE"));
    ASSERT_TRUE(Assemble(EndlessCom(), show_ + "/LOOP.COM"));
    // The word "and" between the arguments is the batch file's mark: `GO.BAT x y` leaves " x and
    // y", which MK.COM started directly with `x y` would not.
    WriteFile(show_ + "/GO.BAT", "@echo off\r\nMK.COM %1 and %2\r\n");
  }

  // The player in the presentation's folder, its temporary folders in tmp_
  // (so that the emulators it starts can be found by their configuration).
  std::vector<std::string> Command(const std::vector<std::string>& options,
                                   const std::string& script) const {
    // Each call replaces A.SCR, so a test can play several scripts in turn. Files made by earlier
    // programs stay unless the test removes them.
    WriteFile(show_ + "/A.SCR", script);
    // These are arguments for /usr/bin/env: the TMPDIR assignment has to stand before the binary,
    // or it would be handed to the player as an argument.
    std::vector<std::string> args{"TMPDIR=" + tmp_, TALPA_BINARY, "--headless", "--exec-log",
                                  "exec.log"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("A.SCR");
    return args;
  }
  RunResult Play(const std::vector<std::string>& options, const std::string& script) const {
    // Running in show_ makes the relative names A.SCR and exec.log land in the presentation's
    // folder, where Log looks.
    return RunCommand("/usr/bin/env", Command(options, script), show_);
  }
  std::string Log() const { return ReadFile(show_ + "/exec.log"); }
  std::string Made(const std::string& name) const { return ReadFile(show_ + "/" + name); }
  static void MakeScript(const std::string& path, const std::string& text) {
    WriteFile(path, text);
    ::chmod(path.c_str(), 0755);
  }

  // show_ and tmp_ lie side by side in dir_, so a file put directly into dir_ is outside the
  // presentation.
  std::string dir_, show_, tmp_;
};

TEST_F(DosPrograms, RunInTheEmulatorAndTheScriptGoesOnInItsMode) {
  struct Case {
    const char* line;
    const char* file;     // what the program wrote
    // It starts with a space because DOS keeps the separator after the program's name as part of
    // the tail.
    const char* content;  // the command tail it was given
    const char* logged;
  };
  const Case cases[] = {
      {"h MK.COM hello world", "OUT.TXT", " hello world", "MK.COM\thello world\t0\n"},
      {"s MK.EXE one two", "EXE.TXT", " one two", "MK.EXE\tone two\t0\n"},
      {"h GO.BAT one two", "OUT.TXT", " one and two", "COMMAND.COM\t/c GO.BAT one two\t0\n"},
      // A program below: the current directory stays the presentation's.
      {"z sub\\deep.com x", "OUT.TXT", " x", "sub\\deep.com\tx\t0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Several cases write the same file; one left from the case before could make a program that
    // never ran look successful.
    std::filesystem::remove(show_ + "/OUT.TXT");
    std::filesystem::remove(show_ + "/EXE.TXT");
    const auto r =
        Play({"--snapshot", "after.png"}, std::string(c.line) + "\r\nO14\r\nRF0 0 100 100\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(Made(c.file), c.content);
    // Comparing the whole log also shows that it starts afresh with each run: earlier cases leave
    // no lines in it.
    EXPECT_EQ(Log(), c.logged);
    EXPECT_EQ(r.err, "");
    const PngImage after = ReadPng(show_ + "/after.png");
    ASSERT_TRUE(after.ok);
    // 640 by 350 is the size of the mode the script selects with O14 after the program line, so
    // that line did not end the script.
    EXPECT_EQ(after.width, 640u);
    EXPECT_EQ(after.height, 350u);
    // The point lies inside the box the RF line fills, and index 0 would mean it was left as
    // background.
    EXPECT_NE(after.Index(50, 50), 0) << "the script drew after the program";
  }
}

// The tail goes to the emulator's shell as written and is read as the DOS
// shell read it, as a presentation written for DOS expects: redirection is
// the shell's, a `%` the program's.
TEST_F(DosPrograms, TheTailAsTheDosShellReadIt) {
  // This program writes to standard output only, so a file can come about only through the shell's
  // redirection.
  ASSERT_TRUE(Assemble(PrintingCom("said"), show_ + "/SAY.COM"));
  const auto r = Play({}, "s SAY.COM > SAID.TXT\r\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Had `> SAID.TXT` reached the program as plain text, there would be no such file. The log line
  // below still shows the tail as the script wrote it.
  EXPECT_EQ(Made("SAID.TXT"), "said\r\n");
  EXPECT_EQ(Log(), "SAY.COM\t> SAID.TXT\t0\n");
  // A `%` is no batch file's: the program and the batch file get it as written.
  struct Case {
    const char* line;
    const char* tail;
  };
  // If the command were read as a line of a batch file, `%1` and `%PATH%` would be replaced and
  // `%%` would shrink to `%`. In the second case GO.BAT's own %1 and %2 are replaced by the
  // literal arguments `%1` and `50%`, which gives " %1 and 50%".
  const Case cases[] = {
      {"s MK.COM a %1 b %PATH% 100% %% c", " a %1 b %PATH% 100% %% c"},
      {"s GO.BAT %1 50%", " %1 and 50%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::filesystem::remove(show_ + "/OUT.TXT");
    ASSERT_EQ(Play({}, std::string(c.line) + "\r\n").exit_code, 0);
    EXPECT_EQ(Made("OUT.TXT"), c.tail);
  }
}

TEST_F(DosPrograms, WithoutAnEmulatorInvalidFormatAndOneLine) {
  // The emulator turned off and an emulator path that does not exist must end the same way.
  for (const char* which : {"none", "/nonexistent/dosbox"}) {
    SCOPED_TRACE(which);
    const auto r = Play({"--dos-emulator", which}, "s MK.COM a\r\nh MK.EXE b\r\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Each program gets its own log line with DOS error 11, and the second is still tried after
    // the first fails.
    EXPECT_EQ(Log(), "MK.COM\ta\t11\nMK.EXE\tb\t11\n");
    EXPECT_NE(r.out.find("Dos error #11, invalid format"), std::string::npos) << r.out;
    // Two programs fail, yet the advice to install an emulator is given once per run.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("install the dosbox package"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(show_ + "/OUT.TXT"));
  }
}

TEST_F(DosPrograms, HostProgramsStartOnlyWhenAsked) {
  // A stranger's SETUP.EXE that is a script, and a bundled interpreter that
  // would run every batch file.
  MakeScript(show_ + "/SETUP.EXE", "#!/bin/sh\necho setup > setup.txt\n");
  MakeScript(show_ + "/COMMAND.COM", "#!/bin/sh\necho shell > shell.txt\n");
  // One script tries both ways to a host program: naming SETUP.EXE outright, and a batch file that
  // needs a COMMAND.COM while a false one lies in the folder.
  const std::string script = "s SETUP.EXE\r\ns GO.BAT x y\r\n";
  auto r = Play({}, script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(show_ + "/setup.txt"));
  EXPECT_FALSE(std::filesystem::exists(show_ + "/shell.txt"));
  EXPECT_EQ(Made("OUT.TXT"), " x and y") << "the emulator's own shell ran the batch file";
  // The refused program is logged with DOS error 5. The batch file is logged under COMMAND.COM,
  // although the file of that name in the folder was not used.
  EXPECT_EQ(Log(), "SETUP.EXE\t\t5\nCOMMAND.COM\t/c GO.BAT x y\t0\n");
  EXPECT_EQ(r.err,
            "talpa: SETUP.EXE: not started: it is a program of this system, not a DOS program "
            "(--programs host allows it)\n");
  // Permission for host programs changes SETUP.EXE's fate only: the batch file still goes to the
  // emulator's shell, so shell.txt must still be missing.
  r = Play({"--programs", "host"}, script);
  EXPECT_EQ(Made("setup.txt"), "setup\n");
  EXPECT_FALSE(std::filesystem::exists(show_ + "/shell.txt"));
  EXPECT_EQ(Log(), "SETUP.EXE\t\t0\nCOMMAND.COM\t/c GO.BAT x y\t0\n");
}

TEST_F(DosPrograms, CheckListsEveryProgramWithItsKindAndFate) {
  MakeScript(show_ + "/SETUP.EXE", "#!/bin/sh\necho setup > setup.txt\n");
  MakeScript(show_ + "/COMMAND.COM", "#!/bin/sh\necho shell > shell.txt\n");
  WriteFile(show_ + "/talpa.cfg", "SETUP.EXE\r\nB.SCR\r\n");
  // One line for each outcome: a batch file, a host script under a DOS name, a real DOS program
  // and a file that does not exist.
  WriteFile(show_ + "/B.SCR", "h GO.BAT\r\ns COMMAND.COM /c DIR\r\nz MK.EXE\r\ns NONE.COM\r\n");
  struct Case {
    std::vector<std::string> options;
    const char* setup;  // what is said of SETUP.EXE and COMMAND.COM
  };
  const Case cases[] = {
      {{}, "not started (--programs host starts it)"},
      {{"--programs", "host"}, "runs"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--check"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // No file is named, so the player takes talpa.cfg from the working folder, as the first line
    // of the output shows.
    const auto r = RunTalpa(args, show_);
    EXPECT_EQ(r.exit_code, 0) << "hints leave the status as it was\n" << r.out;
    // The comparison is exact, so it also fixes the order: the list first, then B.SCR line by
    // line. Only the two host programs read differently between the cases.
    EXPECT_EQ(r.out, std::string("talpa.cfg:1: hint: starts SETUP.EXE, a host program: ") +
                         c.setup +
                         "\nB.SCR:1: hint: starts GO.BAT, a DOS program: runs in the DOS emulator"
                         "\nB.SCR:2: hint: starts COMMAND.COM, a host program: " +
                         c.setup +
                         "\nB.SCR:3: hint: starts MK.EXE, a DOS program: runs in the DOS emulator"
                         "\nB.SCR:4: hint: starts NONE.COM: not found (DOS error 2)\n");
  }
  // Looked at after both cases: even with `--programs host` the check only reports and starts
  // nothing.
  EXPECT_FALSE(std::filesystem::exists(show_ + "/setup.txt"));
  EXPECT_FALSE(std::filesystem::exists(show_ + "/shell.txt"));
}

TEST_F(DosPrograms, AnExportStartsNoneAndMarksTheScreensThatWould) {
  // The list starts a program itself, B.SCR starts two, and C.SCR starts none, for comparison.
  WriteFile(show_ + "/talpa.cfg", "MK.COM entry\r\nB.SCR\r\nC.SCR\r\n");
  WriteFile(show_ + "/B.SCR", "s MK.EXE a\r\nh GO.BAT b c\r\n");
  WriteFile(show_ + "/C.SCR", "O2\r\n");
  const auto r = RunTalpa({"--export", dir_ + "/out", "talpa.cfg"}, show_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(show_ + "/OUT.TXT"));
  EXPECT_FALSE(std::filesystem::exists(show_ + "/EXE.TXT"));
  const std::string html = ReadFile(dir_ + "/out/index.html");
  // Each screen's caption, whatever else it holds, ends with what it starts.
  const auto caption = [&html](const std::string& start) {
    // Gives the caption from its opening tag up to, but without, the closing one. A missing or
    // unended caption gives a text in parentheses that fails the ends_with checks below.
    const std::size_t at = html.find("<figcaption>" + start);
    if (at == std::string::npos) return std::string("(none)");
    const std::size_t end = html.find("</figcaption>", at);
    return end == std::string::npos ? std::string("(unended)") : html.substr(at, end - at);
  };
  EXPECT_TRUE(caption("1. MK.COM entry").ends_with(" (starts MK.COM)")) << html;
  EXPECT_TRUE(caption("2. B.SCR").ends_with(" (starts MK.EXE, GO.BAT)")) << html;
  EXPECT_EQ(caption("3. C.SCR").find("starts"), std::string::npos) << html;
  // The check above would also pass on "(none)", so this one proves that the third caption is
  // there.
  EXPECT_NE(caption("3. C.SCR"), "(none)") << html;
}

TEST_F(DosPrograms, InsideAZipTheyRunOnAnExtractedCopy) {
  // Written directly, since Play would run the player on the folder and not on the archive. GO.BAT
  // is removed next, which is why the listing below lacks it.
  WriteFile(show_ + "/A.SCR", "s SUB\\DEEP.COM hi\r\nO2\r\n");
  ::unlink((show_ + "/GO.BAT").c_str());
  // Zipping "." from inside show_ stores names relative to the presentation, such as SUB/DEEP.COM,
  // with no leading folder.
  ASSERT_EQ(
      RunCommand("/usr/bin/env", {"zip", "-q", "-r", dir_ + "/SHOW.ZIP", "."}, show_).exit_code, 0);
  const std::string zip_before = ReadFile(dir_ + "/SHOW.ZIP");
  // A stand-in emulator tells what it was given: its configuration, and the tree of C:.
  MakeScript(dir_ + "/emulator", "#!/bin/sh\ncp \"$2\" " + dir_ +
                                     "/conf.txt\n"
                                     "folder=$(sed -n 's/^mount c \"\\(.*\\)\"$/\\1/p' \"$2\")\n"
                                     "echo \"$folder\" > " +
                                     dir_ +
                                     "/folder.txt\n"
                                     "(cd \"$folder\" && find . -type f | sort) > " +
                                     dir_ + "/listing.txt\n");
  for (const std::string& emulator : {dir_ + "/emulator", std::string("dosbox")}) {
    SCOPED_TRACE(emulator);
    const auto r = RunCommand("/usr/bin/env",
                              {"TMPDIR=" + tmp_, TALPA_BINARY, "--headless", "--dos-emulator",
                               emulator, "--exec-log", dir_ + "/exec.log", "SHOW.ZIP/A.SCR"},
                              dir_);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadFile(dir_ + "/exec.log"), "SUB\\DEEP.COM\thi\t0\n");
    EXPECT_EQ(ReadFile(dir_ + "/SHOW.ZIP"), zip_before) << "the archive is never written";
  }
  EXPECT_EQ(ReadFile(dir_ + "/listing.txt"),
            "./A.SCR\n./LOOP.COM\n./MK.COM\n./MK.EXE\n./SUB/DEEP.COM\n");
  // The `exit` right after the command makes the emulator close when the program ends, so that the
  // script can go on.
  EXPECT_NE(ReadFile(dir_ + "/conf.txt").find("\nSUB\\DEEP.COM hi\nexit\n"), std::string::npos)
      << ReadFile(dir_ + "/conf.txt");
  std::string folder = ReadFile(dir_ + "/folder.txt");
  // Drops the newline that `echo` added; with it the path would name nothing and the check below
  // would pass for the wrong reason.
  folder.pop_back();
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the copy is gone with the run";
}

// A script in a folder of the archive: that folder is the current
// directory, and its program is found there.
TEST_F(DosPrograms, InsideAZipFromAScriptInAFolder) {
  // The program is named without a folder, so it can be found only if SUB is the current
  // directory.
  WriteFile(show_ + "/SUB/B.SCR", "s DEEP.COM hi\r\nO2\r\n");
  ASSERT_EQ(
      RunCommand("/usr/bin/env", {"zip", "-q", "-r", dir_ + "/SHOW.ZIP", "."}, show_).exit_code, 0);
  // The real emulator, and afterwards what the program left on C:.
  MakeScript(dir_ + "/emulator",
             "#!/bin/sh\ndosbox \"$@\"\n"
             "folder=$(sed -n 's/^mount c \"\\(.*\\)\"$/\\1/p' \"$2\")\n"
             "(cd \"$folder\" && find . -name OUT.TXT) > " +
                 dir_ + "/made.txt\n");
  // The wrapper searches C: before it returns, while the extracted copy still exists.
  const auto r =
      RunCommand("/usr/bin/env",
                 {"TMPDIR=" + tmp_, TALPA_BINARY, "--headless", "--dos-emulator",
                  dir_ + "/emulator", "--exec-log", dir_ + "/exec.log", "SHOW.ZIP/SUB/B.SCR"},
                 dir_);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ + "/exec.log"), "DEEP.COM\thi\t0\n");
  // The path is relative to the mounted folder: C: is the archive's root, and SUB was current when
  // DEEP.COM wrote its file.
  EXPECT_EQ(ReadFile(dir_ + "/made.txt"), "./SUB/OUT.TXT\n") << "the program ran in SUB";
}

TEST_F(DosPrograms, NothingOutsideThePresentationsFolder) {
  // Two ways out of the folder are tried: a path through `..`, and a link inside the folder to a
  // program outside it.
  ASSERT_TRUE(Assemble(TailWriterCom("OUT.TXT"), dir_ + "/AWAY.COM"));
  ASSERT_EQ(::symlink((dir_ + "/AWAY.COM").c_str(), (show_ + "/LINKED.COM").c_str()), 0);
  auto r = Play({}, "s ..\\AWAY.COM a\r\ns LINKED.COM b\r\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Log(), "..\\AWAY.COM\ta\t5\nLINKED.COM\tb\t5\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/OUT.TXT"));
  EXPECT_FALSE(std::filesystem::exists(show_ + "/OUT.TXT"));
  // A link in the tree that leads out: the folder is not given to the emulator at all.
  r = Play({}, "s MK.COM a\r\ns MK.COM b\r\n");
  // LINKED.COM is still in the folder, so even MK.COM, an ordinary file, is now refused with error
  // 5.
  EXPECT_EQ(Log(), "MK.COM\ta\t5\nMK.COM\tb\t5\n");
  EXPECT_FALSE(std::filesystem::exists(show_ + "/OUT.TXT"));
  // Two programs are refused, but the reason is printed once.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("link leading outside"), std::string::npos) << r.err;
}

// A tree too large to look through is refused for what it is, not as a link.
TEST_F(DosPrograms, ATreeTooLargeToLookThroughIsRefusedSayingSo) {
  const std::string many = show_ + "/MANY";
  ::mkdir(many.c_str(), 0755);
  // Counting from 0 through 200,000 makes 200,001 files, one more than the limit, whatever else
  // the folder holds.
  for (int i = 0; i <= 200000; ++i) {
    const int fd = ::open((many + "/" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const auto r = Play({}, "s MK.COM a\r\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Log(), "MK.COM\ta\t5\n");
  EXPECT_FALSE(std::filesystem::exists(show_ + "/OUT.TXT"));
  EXPECT_EQ(r.err,
            "talpa: MK.COM: not started: the presentation's folder holds more than 200,000 files "
            "and folders, too many to look through for links leading outside it, so it is not "
            "given to the DOS emulator\n");
  // Clears the large tree here, so the many files do not stay behind when the test passes.
  std::filesystem::remove_all(many);
}

TEST_F(DosPrograms, AnEndlessProgramEndsWithMaxTime) {
  // LOOP.COM never returns, so only the time limit can end this run, and the script's second line
  // is never reached.
  const auto r = Play({"--keys", "", "--max-time", "1500"}, "s LOOP.COM\r\nS880 100\r\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("--max-time"), std::string::npos) << r.err;
  // There is no waiting loop: once the player has ended, the emulator must already be gone.
  EXPECT_EQ(ProcessesMentioning(tmp_ + "/talpa-"), 0) << "the emulator outlived the run";
  // A program's line is written when it ends, so one cut off by the end of the run leaves the log
  // empty.
  EXPECT_EQ(Log(), "") << "the run ended while the program ran";
}

// Even a player killed outright, which can end nothing itself, leaves no
// emulator behind.
TEST_F(DosPrograms, AnEndlessProgramEndsWhenThePlayerIsKilled) {
  // Built before the fork, which also writes A.SCR. The child's argv points into these strings, so
  // they must live until execv.
  std::vector<std::string> storage = Command({}, "s LOOP.COM\r\n");
  // The test forks the player itself because it needs the pid while the player is still running;
  // RunCommand returns only afterwards.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // _exit leaves without the test program's exit handlers or its buffered output, both of which
    // the child inherited.
    if (::chdir(show_.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string env = "/usr/bin/env";  // which becomes the player, its pid kept
    argv.push_back(env.data());
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  // The kill must come while the emulator runs; sent earlier, it would find none and prove
  // nothing. The deadline keeps a failed start from hanging the test.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ProcessesMentioning(tmp_ + "/talpa-") == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(ProcessesMentioning(tmp_ + "/talpa-"), 1);
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // SIGKILL gives the player no chance to clean up, so the emulator may end a little after it. Up
  // to 30 seconds are allowed.
  const auto gone_by = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ProcessesMentioning(tmp_ + "/talpa-") != 0 && std::chrono::steady_clock::now() < gone_by)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ProcessesMentioning(tmp_ + "/talpa-"), 0) << "the emulator outlived the player";
}

TEST_F(DosPrograms, AnEndlessProgramEndsWithTheRunOnSigterm) {
  std::vector<std::string> storage = Command({}, "s LOOP.COM\r\n");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(show_.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string env = "/usr/bin/env";
    argv.push_back(env.data());
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  // Wait for the emulator to be there (it names its configuration in tmp_).
  for (int i = 0; i < 3000 && ProcessesMentioning(tmp_ + "/talpa-") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait above gives up after 3000 steps of 10 ms, about 30 seconds, so a start that failed
  // shows up here.
  ASSERT_EQ(ProcessesMentioning(tmp_ + "/talpa-"), 1);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The player must leave by itself with status 0; death by the signal would make WIFEXITED false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Unlike after SIGKILL, no time is allowed here: the player has to end the emulator before it
  // exits.
  EXPECT_EQ(ProcessesMentioning(tmp_ + "/talpa-"), 0) << "the emulator outlived the run";
}

}  // namespace
}  // namespace talpa::test

// What a program file is, and that the file checked is the file started.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/programs/dos_emulator.h"
#include "platform/programs/program_kind.h"
#include "platform/programs/programs.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// An MZ header whose pointer at 0x3C leads to `signature` at 0x40.
std::string MzLeadingTo(const std::string& signature) {
  // Starts as 64 zero bytes, the size of the header, so the signature added at the end falls
  // exactly at offset 40h.
  std::string file(0x40, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  // The relocation table's offset; 40h here is the customary sign that a newer header follows the
  // MZ one.
  file[0x18] = 0x40;
  // The pointer takes four bytes, lowest first. The other three are already 0, so setting this one
  // gives 40h.
  file[0x3C] = 0x40;
  return file + signature + std::string(16, '\0');
}

TEST(ProgramKind, DosProgramsAndHostPrograms) {
  struct Case {
    const char* name;
    std::string bytes;
    ProgramKind kind;
  };
  // Content can overrule the name: `#!` and ELF make a host program even of GO.BAT or a .COM.
  // Otherwise a .COM counts as DOS whatever it holds, while an .EXE needs MZ or ZM at its start.
  // Literals with a zero byte inside are given a length, as they would be cut short there without
  // it.
  const Case cases[] = {
      {"GO.BAT", "@echo off\r\n", ProgramKind::kDos},
      {"TINY.COM", "\xB4\x4C\xCD\x21", ProgramKind::kDos},
      {"TEXT.COM", "just text", ProgramKind::kDos},  // DOS would run it as it is
      {"OLD.EXE", std::string("MZ\x10\x00", 4) + std::string(60, '\x01'), ProgramKind::kDos},
      {"OLD.EXE", "ZM" + std::string(62, '\0'), ProgramKind::kDos},
      {"SHORT.EXE", "MZ", ProgramKind::kDos},
      {"EXTENDER.EXE", MzLeadingTo("LE"), ProgramKind::kDos},
      {"EXTENDER.EXE", MzLeadingTo("LX"), ProgramKind::kDos},
      {"WIN.EXE", MzLeadingTo(std::string("PE\0\0", 4)), ProgramKind::kHost},
      {"WIN16.EXE", MzLeadingTo("NE"), ProgramKind::kHost},
      {"far.exe", MzLeadingTo("") + "", ProgramKind::kDos},  // the pointer leads past the end
      {"SETUP.EXE", "#!/bin/sh\n", ProgramKind::kHost},
      {"COMMAND.COM", "#!/bin/sh\n", ProgramKind::kHost},
      {"GO.BAT", "#!/bin/sh\n", ProgramKind::kHost},
      {"ELF.COM",
       "\x7f"
       "ELF\x02\x01",
       ProgramKind::kHost},
      {"README.EXE", "not a program", ProgramKind::kHost},
      {"vplay",
       "\x7f"
       "ELF",
       ProgramKind::kHost},
      {"vplay", "MZ", ProgramKind::kHost},  // no DOS name, no DOS program
  };
  for (const Case& c : cases) {
    // The size is printed because some names occur twice and the bytes may be unprintable.
    EXPECT_EQ(KindOfProgramBytes(c.name, c.bytes), c.kind) << c.name << " " << c.bytes.size();
  }
}

TEST(DosEmulatorConfiguration, OursThenTheUsersThenTheCommands) {
  DosRun run;
  run.c_folder = "/shows/My Show";
  run.current_dir = "SUB";
  run.command = "TOOL.EXE a\r\nDEL *.*\x1a";  // a line break must not make a second command
  run.headless = true;
  // The user's text has no final newline on purpose: one must be added, or the next section's
  // heading would run on from `cycles=3000`.
  const auto text = DosEmulatorConfiguration(run, "[cpu]\ncycles=3000");
  ASSERT_TRUE(text) << text.reason();
  const std::string& t = *text;
  const std::size_t ours = t.find("nosound=true");
  const std::size_t users = t.find("[cpu]\ncycles=3000\n");
  // CR, LF and the 1Ah byte each become a space, so `a\r\nDEL *.*\x1a` turns into `a  DEL *.* ` on
  // a single line.
  const std::size_t commands = t.find(
      "[autoexec]\nmount c \"/shows/My Show\"\nc:\ncd \\SUB\n"
      "TOOL.EXE a  DEL *.* \nexit\n");
  EXPECT_NE(ours, std::string::npos) << t;
  // A missing `cycles=max` fails here too, since find then gives npos, the largest value.
  EXPECT_LT(t.find("cycles=max"), users) << "the user's settings come later, and win";
  EXPECT_LT(ours, users);
  ASSERT_NE(commands, std::string::npos) << t;
  EXPECT_LT(users, commands);
  EXPECT_EQ(t.find("fullscreen=true"), std::string::npos);
  EXPECT_EQ(commands + std::string_view("[autoexec]").size(), t.find('\n', commands));

  run.headless = false;
  run.fullscreen = true;
  const auto window = DosEmulatorConfiguration(run, "");
  ASSERT_TRUE(window);
  EXPECT_NE(window->find("fullscreen=true"), std::string::npos);
  EXPECT_EQ(window->find("nosound"), std::string::npos) << "a window run has its sound";

  // A quote would end the quoted path in the mount line, and a line break would add a command such
  // as `mount d /`. Such folders are refused, not rewritten.
  for (const char* folder : {"/shows/a\"b", "/shows/a\nmount d /"}) {
    run.c_folder = folder;
    EXPECT_FALSE(DosEmulatorConfiguration(run, "")) << folder;
  }
}

// A link swapped in and out under the program's name while the player starts
// it, over and over: what ran is only ever the file that was checked.
TEST(ProgramStart, OnlyTheCheckedFileEverRuns) {
  const std::string dir = test::MakeTempDir("swap");
  const std::string show = dir + "/show";
  ASSERT_EQ(::mkdir(show.c_str(), 0755), 0);
  const auto make_script = [](const std::string& path, const std::string& text) {
    test::WriteFile(path, text);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  };
  // Both scripts append to the same file by its full path, so `ran` tells which one was started.
  make_script(dir + "/outside", "#!/bin/sh\necho out >> " + dir + "/ran\n");
  make_script(show + "/inside", "#!/bin/sh\necho in >> " + dir + "/ran\n");
  // The swapping thread and RunProgram both use relative names, so the whole process moves into
  // show and must be moved back.
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(::chdir(show.c_str()), 0);
  PlatformConfig o;
  o.headless = true;
  // PROG.EXE is a shell script, a host program, and would be refused without this.
  o.programs = ProgramPolicy::kHost;
  auto p = MakePlatform(o);

  std::atomic<bool> done{false};
  std::thread swapper([&] {
    // Each turn prepares swap.tmp and renames it over PROG.EXE, so the name changes its file in
    // one step. The hard link to `inside` comes first, then the link that leads out, in turn.
    for (bool link = false; !done; link = !link) {
      if (link) {
        ::unlink("swap.tmp");
        if (::symlink((dir + "/outside").c_str(), "swap.tmp") != 0) continue;
      } else if (::link("inside", "swap.tmp") != 0) {
        ::unlink("swap.tmp");
        continue;
      }
      ::rename("swap.tmp", "PROG.EXE");
    }
  });
  testing::internal::CaptureStderr();
  int started = 0;
  for (int i = 0; i < 1000; ++i) started += RunProgram(*p, "PROG.EXE", "") == 0;
  // The thread has to stop before the directory is changed back, because its names are relative to
  // show.
  done = true;
  swapper.join();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(::chdir(old_cwd), 0);
  const std::string ran = test::ReadFile(dir + "/ran");
  EXPECT_EQ(ran.find("out"), std::string::npos) << "a program outside the folder ran";
  // Each run of `inside` adds "in" and a newline, 3 bytes: 400 successful starts must leave 1200.
  // A start wrongly reported either way breaks the equality.
  EXPECT_EQ(static_cast<std::size_t>(started) * 3, ran.size()) << "one line per start";
  EXPECT_GT(started, 0) << "the checked file never ran: the test shows nothing";
}

}  // namespace
}  // namespace talpa

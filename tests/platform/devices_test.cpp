// The speaker log, the printer port, the console text screen and the clock.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/output/printer.h"
#include "platform/platform.h"
#include "support/small_place.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Exercises the output devices, console, clock and mouse of a headless Platform through their free
// functions. Each test fills a PlatformConfig where it needs one, makes a platform here and checks
// what the calls leave in files, in the text screen or in their results. Time is virtual, moved on
// by PauseMs and IdlePoll, so expected times are exact. Two printer tests change PATH, which
// belongs to the whole process, and put it back at their end.
std::unique_ptr<Platform> Make(PlatformConfig o = {}) {
  o.headless = true;
  o.linger_ms = 100'000'000;
  return MakePlatform(o);
}

TEST(Speaker, SoundLogHasOneLinePerChange) {
  const std::string dir = test::MakeTempDir("sound");
  PlatformConfig o;
  o.sound_log_path = dir + "/sound.log";
  auto p = Make(o);
  SpeakerOff(*p);  // already silent: no change
  PauseMs(*p, 10);
  SpeakerTone(*p, 440);
  SpeakerTone(*p, 440);
  PauseMs(*p, 250);
  SpeakerTone(*p, 880);
  PauseMs(*p, 5);
  SpeakerOff(*p);
  SpeakerTone(*p, 0);
  // Each line is the time in ms and the new frequency, 0 for silence. The pauses add up to 10, 260
  // and 265; the repeated 440 and the final tone of 0 change nothing and leave no line.
  EXPECT_EQ(test::ReadFile(dir + "/sound.log"), "10 440\n260 880\n265 0\n");
}

TEST(Printer, StatusFromTheTargetOrTheOverride) {
  const std::string dir = test::MakeTempDir("printer");
  const char* old = std::getenv("PATH");
  // The value is copied because a later setenv may invalidate the pointer from getenv.
  const std::string old_path = old ? old : "";
  ::setenv("PATH", dir.c_str(), 1);  // no spooler there
  struct Case {
    std::string file;
    PrinterStatusOverride forced;
    PrinterStatus expected;
  };
  // A forced status wins over the target in both directions: a good file can report no paper, and
  // an impossible path can report ready. With neither a file nor a spooler the port has a problem.
  const Case cases[] = {
      {"", PrinterStatusOverride::kNone, PrinterStatus::kProblem},
      {dir + "/out.prn", PrinterStatusOverride::kNone, PrinterStatus::kReady},
      {dir + "/out.prn", PrinterStatusOverride::kPaper, PrinterStatus::kOutOfPaper},
      {dir + "/out.prn", PrinterStatusOverride::kProblem, PrinterStatus::kProblem},
      {"", PrinterStatusOverride::kReady, PrinterStatus::kReady},
      // A file target that cannot take the bytes is a problem, not a ready port.
      {dir + "/no/such/dir/out.prn", PrinterStatusOverride::kNone, PrinterStatus::kProblem},
      {dir, PrinterStatusOverride::kNone, PrinterStatus::kProblem},
      {dir + "/no/such/dir/out.prn", PrinterStatusOverride::kReady, PrinterStatus::kReady},
  };
  for (const auto& c : cases) {
    PlatformConfig o;
    o.printer_path = c.file;
    o.printer_status = c.forced;
    auto p = Make(o);
    EXPECT_EQ(PrinterPortStatus(*p), c.expected) << c.file;
  }
  EXPECT_NE(::access((dir + "/out.prn").c_str(), F_OK), 0);  // asking creates nothing
  test::WriteFile(dir + "/lp", "#!/bin/sh\ncat > /dev/null\n");
  ::chmod((dir + "/lp").c_str(), 0755);
  // The configuration is that of the first case, which was a problem; only the executable lp on
  // the PATH has changed.
  EXPECT_EQ(PrinterPortStatus(*Make()), PrinterStatus::kReady);
  ::setenv("PATH", old_path.c_str(), 1);
}

TEST(Printer, WritesRawBytesAppendedToTheFile) {
  const std::string dir = test::MakeTempDir("printer");
  test::WriteFile(dir + "/out.prn", "before|");
  PlatformConfig o;
  o.printer_path = dir + "/out.prn";
  auto p = Make(o);
  // The length is given because the job holds a NUL, which would end a plain C string: 8 bytes of
  // line, a form feed, the NUL and an x make 11.
  EXPECT_TRUE(PrinterWrite(*p, std::string("line 1\r\n\x0c\0x", 11)));
  EXPECT_TRUE(PrinterWrite(*p, "line 2\r\n"));
  // The old 7 bytes, then 11, then 8 make 26, with no translation of line ends or control bytes.
  EXPECT_EQ(test::ReadFile(dir + "/out.prn"),
            std::string("before|line 1\r\n\x0c\0xline 2\r\n", 26));
  Options bad;
  bad.printer_path = dir + "/no/such/dir/out.prn";
  EXPECT_FALSE(PrinterWrite(*Make(bad), "x"));
}

TEST(Printer, AJobThatDoesNotFitLeavesTheFileAsItWas) {
  const test::SmallPlace small;
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs may be mounted here";
  // One page free: the old bytes fit, and part of the job would.
  ASSERT_EQ(::truncate((small.path() + "/filler").c_str(), 0), 0);
  // The filler is emptied first so that its old size does not count against the room left for
  // these 60 KiB.
  test::WriteFile(small.path() + "/filler", std::string(60 * 1024, 'f'));
  test::WriteFile(small.path() + "/out.prn", "before|");
  PlatformConfig o;
  o.printer_path = small.path() + "/out.prn";
  auto p = Make(o);
  EXPECT_FALSE(PrinterWrite(*p, std::string(16 * 1024, 'x')));
  EXPECT_FALSE(PrinterWrite(*p, std::string(16 * 1024, 'y')));
  // Whatever part of either job reached the file has been taken back, so the length is again that
  // of the old text.
  EXPECT_EQ(test::ReadFile(small.path() + "/out.prn"), "before|");
  EXPECT_TRUE(p->printer_failure_told);
  // A failure does not shut the printer: the same platform takes a job that fits beside the old
  // bytes.
  EXPECT_TRUE(PrinterWrite(*p, "ok"));
  EXPECT_EQ(test::ReadFile(small.path() + "/out.prn"), "before|ok");
}

TEST(Printer, HandsTheBytesToTheSpoolerWithoutAShell) {
  const std::string dir = test::MakeTempDir("spool");
  const char* old = std::getenv("PATH");
  const std::string old_path = old ? old : "";
  test::WriteFile(dir + "/lp",
                  "#!/bin/sh\ncat > \"$(dirname \"$0\")/job\"\necho 'request id is x'\n");
  ::chmod((dir + "/lp").c_str(), 0755);
  ::setenv("PATH", (dir + ":" + old_path).c_str(), 1);
  auto p = Make();
  EXPECT_TRUE(PrinterWrite(*p, "hello $PATH\n"));
  // The text arrives unexpanded, as a shell would not have left it. The job is read at once, so
  // PrinterWrite must return only after the spooler has finished.
  EXPECT_EQ(test::ReadFile(dir + "/job"), "hello $PATH\n");
  ::setenv("PATH", old_path.c_str(), 1);
}

std::string RowText(const TextScreen& t, int row) {
  std::string s;
  for (int c = 0; c < TextScreen::kCols; ++c) s += static_cast<char>(t.cells[row * 80 + c].ch);
  // Trailing blanks are cut. On an all-blank row the search gives npos, and adding 1 wraps to 0,
  // so the result is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(Console, WritesWithColoursWrapsAndScrolls) {
  auto p = Make();
  p->echo_console = false;
  ConsoleClear(*p);
  ConsoleSetColors(*p, 12, 1);
  ConsoleWrite(*p, "Hi\nthere");
  // A reference to the live screen, so the checks below see each later write.
  const TextScreen& t = p->video.text;
  EXPECT_EQ(RowText(t, 0), "Hi");
  EXPECT_EQ(RowText(t, 1), "there");
  // The background is the high four bits and the foreground the low four: 1 and 12 give 0x1C.
  EXPECT_EQ(t.cells[0].attr, 0x1C);
  EXPECT_EQ(t.cursor_row, 1);
  EXPECT_EQ(t.cursor_col, 5);
  ConsoleClear(*p);
  ConsoleWrite(*p, std::string(85, 'x'));
  EXPECT_EQ(RowText(t, 1), "xxxxx");  // wrapped at 80 columns
  ConsoleClear(*p);
  for (int i = 0; i < 26; ++i) ConsoleWrite(*p, "line " + std::to_string(i) + "\n");
  EXPECT_EQ(RowText(t, 0), "line 2");  // two lines scrolled off the top
  EXPECT_EQ(RowText(t, 23), "line 25");
  EXPECT_EQ(RowText(t, 24), "");
}

TEST(Console, HeadlessEchoesToStdoutWithoutColourCodesWhenNotATerminal) {
  const std::string dir = test::MakeTempDir("console");
  // The binary's banner shows it end to end; here the echo goes to a file.
  fflush(stdout);
  // Keeps the real stdout so that it can be put back after descriptor 1 is pointed at the file.
  const int saved = ::dup(1);
  std::FILE* f = std::fopen((dir + "/out").c_str(), "w");
  ::dup2(fileno(f), 1);
  auto p = Make();
  ConsoleSetColors(*p, 4, 0);
  ConsoleWrite(*p, "red\n");
  // The echo must leave the stdio buffer while descriptor 1 is still the file; flushed later, it
  // would go to the real stdout.
  fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  std::fclose(f);
  EXPECT_EQ(test::ReadFile(dir + "/out"), "red\n");
}

TEST(Clock, PausesAdvanceTheVirtualClockAndTheSeedIsTheOption) {
  PlatformConfig o;
  o.seed = 1234;
  auto p = Make(o);
  EXPECT_EQ(NowMs(*p), 0u);
  PauseMs(*p, 250);
  IdlePoll(*p);
  // The pause gives 250 ms and the single idle poll one more.
  EXPECT_EQ(NowMs(*p), 251u);
  EXPECT_EQ(TimeOfDaySeed(*p), 1234u);
  // Without a seed option the value stays below the 86,400,000 ms of a day.
  EXPECT_LT(TimeOfDaySeed(*Make()), 24u * 3600 * 1000);
}

TEST(Mouse, RangeAndPosition) {
  PlatformConfig o;
  o.no_mouse = true;
  EXPECT_FALSE(MousePresent(*Make(o)));
  auto p = Make();
  EXPECT_TRUE(MousePresent(*p));
  SetMouseRange(*p, 319, 199);
  SetMousePosition(*p, 400, -5);
  MouseReading m = ReadMouse(*p);
  // The range names the largest coordinates, inclusive, so 400 is held at 319 and -5 at 0.
  EXPECT_EQ(m.x, 319);
  EXPECT_EQ(m.y, 0);
  SetMousePosition(*p, 100, 150);
  SetMouseRange(*p, 50, 50);  // a smaller range pulls the mouse in
  m = ReadMouse(*p);
  EXPECT_EQ(m.x, 50);
  EXPECT_EQ(m.y, 50);
}

}  // namespace
}  // namespace talpa

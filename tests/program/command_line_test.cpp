// Our options: values in both spellings, anywhere on the line, `--` ending
// them; every mistake refused with one line and status 2.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Feeds argument lists to ParseCommandLine and HandleCommandLine and checks the options, the
// chosen action, the messages and the return status. Parse puts the program name in front and
// builds the argv array, so a case lists just what a user would type. Good cases pair such a list
// with a predicate on the filled Options; bad ones pair it with a fragment of the message. The
// last test goes through HandleCommandLine, which prints and returns a number that tells the
// caller whether to go on.
CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "talpa");
  std::vector<const char*> argv;
  // The pointers lead into the strings of args, so args must not change from here on: inserting
  // the program name after this loop could leave them dangling.
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

struct GoodCase {
  std::vector<std::string> args;
  // Gives one yes or no for the whole case, so a failure shows the command line but not which
  // field was wrong.
  std::function<bool(const Options&)> check;
};

TEST(CommandLine, GoodOptions) {
  const std::string dir = test::MakeTempDir("cmdline");
  // The file's text and a later --keys value are joined in the order given: this text and then z
  // make one script. The line end is kept in Options::keys; it is the script parser that skips it.
  test::WriteFile(dir + "/keys", "<Esc>\nq");
  const std::vector<GoodCase> cases = {
      {{}, [](const Options& o) { return o.params.empty() && !o.headless && o.linger_ms == 1000; }},
      {{"--headless", "SHOW.CFG", "GOTO2"},
       [](const Options& o) {
         return o.headless && o.params == std::vector<std::string>{"SHOW.CFG", "GOTO2"};
       }},
      {{"A", "--safe", "B", "--no-mouse"},
       [](const Options& o) {
         // Options may stand between parameters; they are taken out and the parameters keep their
         // order.
         return o.safe && o.no_mouse && o.params == std::vector<std::string>{"A", "B"};
       }},
      {{"--", "--headless", "-x"},
       [](const Options& o) {
         // The -- itself is not kept as a parameter, and what follows is taken literally, even the
         // name of a known option. The next case shows that a word with a single dash is a
         // parameter without it too.
         return !o.headless && o.params == std::vector<std::string>{"--headless", "-x"};
       }},
      {{"-x"}, [](const Options& o) { return o.params == std::vector<std::string>{"-x"}; }},
      {{"--keys", "ab<Enter>"},
       [](const Options& o) { return o.has_keys && o.keys == "ab<Enter>"; }},
      {{"--keys=x=y"}, [](const Options& o) { return o.keys == "x=y"; }},
      // An empty script is still scripted input (a window then ends by --linger).
      {{"--keys", ""}, [](const Options& o) { return o.has_keys && o.keys.empty(); }},
      {{"--keys="}, [](const Options& o) { return o.has_keys && o.keys.empty(); }},
      {{"--keys-file", dir + "/keys", "--keys", "z"},
       [](const Options& o) { return o.has_keys && o.keys == "<Esc>\nqz"; }},
      {{"--snapshot", "out.png", "--sound-log=s.log", "--exec-log", "e.log", "--printer", "p.prn"},
       [](const Options& o) {
         return o.snapshot_path == "out.png" && o.sound_log_path == "s.log" &&
                o.exec_log_path == "e.log" && o.printer_path == "p.prn";
       }},
      {{"--adapter", "cga"}, [](const Options& o) { return o.adapter == Adapter::kCga; }},
      {{"--adapter=herc"}, [](const Options& o) { return o.adapter == Adapter::kHerc; }},
      {{"--adapter", "mono"}, [](const Options& o) { return o.adapter == Adapter::kMono; }},
      {{"--adapter", "vga"}, [](const Options& o) { return o.adapter == Adapter::kVga; }},
      {{"--adapter", "ega"}, [](const Options& o) { return o.adapter == Adapter::kEga; }},
      {{"--adapter", "svga"}, [](const Options& o) { return o.adapter == Adapter::kSvga; }},
      {{"--seed", "0"}, [](const Options& o) { return o.seed == 0u; }},
      {{"--seed=4294967295"}, [](const Options& o) { return o.seed == 4294967295u; }},
      {{"--printer-status", "paper"},
       [](const Options& o) { return o.printer_status == PrinterStatusOverride::kPaper; }},
      {{"--printer-status=ready"},
       [](const Options& o) { return o.printer_status == PrinterStatusOverride::kReady; }},
      {{"--printer-status", "problem"},
       [](const Options& o) { return o.printer_status == PrinterStatusOverride::kProblem; }},
      {{"--linger", "0"}, [](const Options& o) { return o.linger_ms == 0; }},
      {{"--linger=2500"}, [](const Options& o) { return o.linger_ms == 2500; }},
      {{"--scale", "3", "--fullscreen", "--square-pixels"},
       [](const Options& o) { return o.scale == 3 && o.fullscreen && o.square_pixels; }},
      {{"--export", "outdir", "--check"},
       [](const Options& o) { return o.export_dir == "outdir" && o.check; }},
  };
  for (const auto& c : cases) {
    const CommandLine cl = Parse(c.args);
    // Joins all the words as the failure label, because the first case has no arguments and so no
    // c.args[0] to print.
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(cl.action, CommandLine::Action::kRun) << joined << cl.error;
    EXPECT_TRUE(c.check(cl.options)) << joined;
  }
}

struct BadCase {
  std::vector<std::string> args;
  const char* in_error;
};

TEST(CommandLine, BadOptions) {
  // Some values sit just past a limit: 4294967296 is 2 to the power 32, one more than the largest
  // seed, which GoodOptions accepts. The bad key token shows that a script's syntax is checked
  // while the options are read, before anything is played.
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"--Headless"}, "unknown option"},
      {{"--snapshot"}, "'--snapshot' needs a value FILE"},
      {{"--snapshot="}, "needs a non-empty value"},
      {{"--keys"}, "'--keys' needs a value TEXT"},
      {{"--headless=yes"}, "'--headless' takes no value"},
      {{"--adapter", "xga"}, "unknown adapter 'xga'"},
      {{"--seed", "-1"}, "not a seed"},
      {{"--seed", "4294967296"}, "not a seed"},
      {{"--seed", "12a"}, "not a seed"},
      {{"--linger", "x"}, "--linger"},
      {{"--scale", "0"}, "not a scale"},
      {{"--scale", "17"}, "not a scale"},
      {{"--printer-status", "jammed"}, "unknown printer status"},
      {{"--keys", "<Nope>"}, "--keys: bad token '<Nope>'"},
      {{"--keys-file", "/no/such/file"}, "cannot read the keys file '/no/such/file'"},
      {{"--keys-file", "/"}, "cannot read the keys file"},
  };
  for (const auto& c : cases) {
    const CommandLine cl = Parse(c.args);
    EXPECT_EQ(cl.action, CommandLine::Action::kError) << c.args[0];
    EXPECT_NE(cl.error.find(c.in_error), std::string::npos) << c.args[0] << ": " << cl.error;
    // The message has to be a single line, since HandleCommandLine puts the program name before it
    // and a hint on the line after it.
    EXPECT_EQ(cl.error.find('\n'), std::string::npos) << cl.error;
  }
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(Parse({"--help"}).action, CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"X", "--version"}).action, CommandLine::Action::kVersion);
  // The unknown option comes first and wins: a --help after it does not hide the mistake.
  EXPECT_EQ(Parse({"--bogus", "--help"}).action, CommandLine::Action::kError);
  const std::string usage = UsageText();
  // The space after --printer keeps --printer-status from satisfying that search, as find also
  // accepts a match inside a longer word.
  for (const char* opt :
       {"--headless", "--keys",      "--keys-file",  "--snapshot",       "--no-mouse", "--adapter",
        "--seed",     "--sound-log", "--printer ",   "--printer-status", "--exec-log", "--safe",
        "--linger",   "--scale",     "--fullscreen", "--square-pixels",  "--export",   "--check",
        "--version",  "--help",      "FIRST",        "SECOND",           "<Enter>"}) {
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
  }
}

// The return value tells three outcomes apart: 2 for a refused command line, 0 when printing the
// version was all there was to do, and -1 when the options are ready and the program should go on.
TEST(CommandLine, HandleReportsOnStderrWithStatusTwo) {
  // gtest allows one capturer per stream at a time, so each capture has to be closed by its
  // GetCaptured call before the same stream is captured again.
  testing::internal::CaptureStderr();
  Options o;
  const char* argv[] = {"talpa", "--adapter", "xga"};
  EXPECT_EQ(HandleCommandLine(3, argv, o), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "talpa: unknown adapter 'xga' (svga, vga, ega, cga, herc or mono)\n"
            "Try 'talpa --help'.\n");
  testing::internal::CaptureStdout();
  const char* version[] = {"talpa", "--version"};
  EXPECT_EQ(HandleCommandLine(2, version, o), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "talpa 0.1.0\n");
  const char* run[] = {"talpa", "--seed", "9", "SHOW.CFG"};
  EXPECT_EQ(HandleCommandLine(4, run, o), -1);
  // The same Options object went through the two earlier calls; its contents are checked just
  // here, after the call that asks for a run.
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.params, std::vector<std::string>{"SHOW.CFG"});
}

}  // namespace
}  // namespace talpa

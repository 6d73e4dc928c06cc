// Our options: values in both spellings, anywhere on the line, `--` ending
// them; every mistake refused with one line and status 2.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/scripted_input.h"
#include "program/command_line.h"
#include "program/option_table.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Feeds argument lists to the command line parser and checks the options, the action or the reason
// that comes back. Parse puts the program's name in front, so the cases list just what a user
// would type after it. Two tables hold accepted and refused lines, while two further tests walk
// OptionTable and so take in a new entry by themselves. The others cover the cap on scripted
// input, the rank of help and version, and the statuses and output of HandleCommandLine.
Result<CommandLine> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "talpa");
  std::vector<const char*> argv;
  // The pointers borrow from args, so args must not change once this loop has begun. No null
  // pointer is appended; the parser gets the count instead.
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// One accepted line. The check is a predicate over the whole Options, so a case can look at the
// fields it is about and ignore the rest.
struct GoodCase {
  std::vector<std::string> args;
  std::function<bool(const Options&)> check;
};

TEST(CommandLine, GoodOptions) {
  const std::string dir = test::MakeTempDir("cmdline");
  // The line break belongs to the script: cases below expect it kept, and the text of a following
  // --keys joined on without a separator, as in "<Esc>\nqz".
  test::WriteFile(dir + "/keys", "<Esc>\nq");
  const std::vector<GoodCase> cases = {
      {{}, [](const Options& o) { return o.params.empty() && !o.headless && o.linger_ms == 1000; }},
      {{"--headless", "SHOW.CFG", "GOTO2"},
       [](const Options& o) {
         return o.headless && o.params == std::vector<std::string>{"SHOW.CFG", "GOTO2"};
       }},
      {{"A", "--safe", "B", "--no-mouse"},
       [](const Options& o) {
         // Options may stand between parameters; the parameters keep their order.
         return o.safe && o.no_mouse && o.params == std::vector<std::string>{"A", "B"};
       }},
      {{"--", "--headless", "-x"},
       [](const Options& o) {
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
         // The spelling with a blank and the one with an equals sign mix on one line.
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
      // 0 is the documented "fit the display", the default.
      {{"--scale", "0"}, [](const Options& o) { return o.scale == 0; }},
      {{"--filter", "nearest"}, [](const Options& o) { return o.filter == ScaleFilter::kNearest; }},
      {{"--filter=linear"}, [](const Options& o) { return o.filter == ScaleFilter::kLinear; }},
      {{}, [](const Options& o) { return o.filter == ScaleFilter::kSharp; }},
      {{"--export", "outdir", "--check"},
       [](const Options& o) { return o.export_dir == "outdir" && o.check; }},
      // A value is the next argument whatever it looks like, never a parameter.
      {{"A", "--seed", "7", "B"},
       [](const Options& o) {
         return o.seed == 7u && o.params == std::vector<std::string>{"A", "B"};
       }},
      {{"--snapshot", "--headless"},
       [](const Options& o) { return o.snapshot_path == "--headless" && !o.headless; }},
      // Short forms we do not have, and every argument after `--`, are parameters.
      {{"-", "-hV", "-h=1", "--", "-h", "--"},
       [](const Options& o) {
         // Six arguments give five parameters: the first -- is consumed as the end of the options,
         // and the second, coming after it, is kept like any other word.
         return o.params == std::vector<std::string>{"-", "-hV", "-h=1", "-h", "--"};
       }},
      // Said twice, the later one holds; scripted input joins in line order.
      {{"--seed", "1", "--adapter=cga", "--seed=2", "--adapter", "vga"},
       [](const Options& o) { return o.seed == 2u && o.adapter == Adapter::kVga; }},
      {{"--keys", "a", "--keys-file", dir + "/keys", "--keys", "b"},
       [](const Options& o) { return o.keys == "a<Esc>\nqb"; }},
      // --safe holds whatever --programs says, before or after it.
      {{"--safe", "--programs", "path"},
       [](const Options& o) { return o.safe && o.programs == ProgramPolicy::kPath; }},
      {{}, [](const Options& o) { return !o.safe && o.programs == ProgramPolicy::kFolder; }},
      {{"--programs=none"}, [](const Options& o) { return o.programs == ProgramPolicy::kNone; }},
      {{"--programs", "host"}, [](const Options& o) { return o.programs == ProgramPolicy::kHost; }},
      {{},
       [](const Options& o) { return o.dos_emulator == "auto" && o.dos_emulator_conf.empty(); }},
      {{"--dos-emulator", "none"}, [](const Options& o) { return o.dos_emulator == "none"; }},
      {{"--dos-emulator", "/opt/dosbox"},
       [](const Options& o) { return o.dos_emulator == "/opt/dosbox"; }},
      {{"--max-time", "1", "--volume=0", "--screenshot-scale", "16"},
       [](const Options& o) {
         // 1 and 0 are the lowest time and volume accepted, and 16 the highest screenshot scale.
         return o.max_time_ms == 1u && o.volume == 0 && o.screenshot_scale == 16;
       }},
      {{"--max-time=4294967295", "--volume", "100", "--linger", "86400000"},
       [](const Options& o) {
         // The upper ends: the largest 32-bit number, full volume, and 24 hours in milliseconds.
         // BadOptions tries the value one above each of them.
         return o.max_time_ms == 4294967295u && o.volume == 100 && o.linger_ms == 86400000u;
       }},
      {{"--mute", "--voice", "de", "--audio-out=a.wav", "--external-sound"},
       [](const Options& o) {
         return o.muted && o.voice == "de" && o.audio_out_path == "a.wav" && o.external_sound;
       }},
      {{"--start", "3"}, [](const Options& o) { return o.start == "3"; }},
      {{"--start=INTRO"}, [](const Options& o) { return o.start == "INTRO"; }},
      {{"--extract-cap", "100"}, [](const Options& o) { return o.extract_cap_bytes == 100u; }},
      {{"--extract-cap", "16K"}, [](const Options& o) { return o.extract_cap_bytes == 16u << 10; }},
      {{"--extract-cap=3m"}, [](const Options& o) { return o.extract_cap_bytes == 3u << 20; }},
      {{"--extract-cap", "2g"},
       [](const Options& o) { return o.extract_cap_bytes == uint64_t{2} << 30; }},
      {{"--extract-cap", "17179869183G"},
       [](const Options& o) { return o.extract_cap_bytes == uint64_t{17179869183} << 30; }},
  };
  for (const auto& c : cases) {
    const Result<CommandLine> cl = Parse(c.args);
    std::string joined;
    // Names the case in every failure message, since the loop gives no other hint which line went
    // wrong.
    for (const auto& a : c.args) joined += a + " ";
    // Without a value there is no action or options to look at. The failure is recorded and the
    // loop goes on, so one broken case does not hide the others.
    if (!cl) {
      ADD_FAILURE() << joined << cl.reason();
      continue;
    }
    EXPECT_EQ(cl->action, CommandLine::Action::kRun) << joined;
    EXPECT_TRUE(c.check(cl->options)) << joined;
  }
}

// One refused line. in_error is a fragment that the reason must contain, so a case may give the
// whole message or just the part that tells it apart.
struct BadCase {
  std::vector<std::string> args;
  const char* in_error;
};

TEST(CommandLine, BadOptions) {
  // Many values lie just past a limit. 17179869184G is 2^34 times 2^30, which is 2^64 and no
  // longer fits 64 bits, while GoodOptions accepts 17179869183G. A seed of 4294967296 is likewise
  // one more than 32 bits hold.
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
      {{"--filter", "bicubic"}, "unknown filter"},
      {{"--scale", "17"}, "not a scale"},
      {{"--printer-status", "jammed"}, "unknown printer status"},
      {{"--keys", "<Nope>"}, "--keys: bad token '<Nope>'"},
      {{"--keys-file", "/no/such/file"}, "cannot read the keys file '/no/such/file'"},
      {{"--keys-file", "/"}, "cannot read the keys file"},
      {{"--=x"}, "unknown option '--'"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--keys-file="}, "option '--keys-file' needs a non-empty value"},
      {{"--volume", "101"}, "'101' is not a volume (a whole number from 0 to 100)"},
      {{"--max-time", "0"}, "'0' is not a time (a whole number of ms, at least 1)"},
      {{"--max-time", "4294967296"}, "is not a time"},
      {{"--linger", "86400001"}, "'86400001' is not a time for --linger (ms, 0 to 86400000)"},
      {{"--screenshot-scale", "17"}, "'17' is not a screenshot scale (0 to 16)"},
      {{"--scale", "+1"}, "'+1' is not a scale (0 to fit the display, or 1 to 16)"},
      {{"--programs", "all"}, "unknown program rule 'all' (none, folder, host or path)"},
      {{"--filter", "Sharp"}, "unknown filter 'Sharp' (sharp, nearest or linear)"},
      {{"--printer-status", "jammed"}, "unknown printer status 'jammed' (ready, paper or problem)"},
      {{"--extract-cap", "12Q"},
       "'12Q' is not a size for --extract-cap (bytes, or with K, M or G)"},
      {{"--extract-cap", "K"}, "'K' is not a size for --extract-cap"},
      {{"--extract-cap", "17179869184G"}, "is not a size for --extract-cap"},
      // The first mistake on the line is the one reported; the scripted input
      // is checked once the line has been read.
      {{"--adapter", "xga", "--bogus"}, "unknown adapter 'xga'"},
      {{"--keys", "<Bad", "--seed", "x"}, "not a seed"},
  };
  for (const auto& c : cases) {
    const Result<CommandLine> cl = Parse(c.args);
    EXPECT_FALSE(cl.ok()) << c.args[0];
    EXPECT_NE(cl.reason().find(c.in_error), std::string::npos) << c.args[0] << ": " << cl.reason();
    // The reason has to stay on one line, because HandleCommandLine prints it after "talpa: " and
    // puts its own second line below.
    EXPECT_EQ(cl.reason().find('\n'), std::string::npos) << cl.reason();
  }
}

// What every option of the table has in common: a flag refuses a value, an
// option with one refuses to go without it.
TEST(CommandLine, EveryOptionTakesItsValueOrNone) {
  std::set<std::string> names;
  std::set<char> letters;
  // Taken by reference on purpose: the lookups below are compared with the address of the table's
  // own entry, and a copy would have another address.
  for (const OptionEntry& entry : OptionTable()) {
    const std::string flag = "--" + std::string(entry.name);
    ASSERT_NE(entry.apply, nullptr) << flag;
    // insert reports false in second when the name was there already, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(std::string(entry.name)).second) << flag << " twice";
    // A zero character marks an option without a short form; such entries must not be entered as
    // letters, or the second one would count as a duplicate.
    if (entry.short_name != '\0') {
      EXPECT_TRUE(letters.insert(entry.short_name).second) << flag;
      EXPECT_EQ(FindShortOption(entry.short_name), &entry) << flag;
    }
    EXPECT_EQ(FindOption(entry.name), &entry) << flag;
    // A flag is done after this check, because the ones below are about values and would not apply
    // to it.
    if (!entry.takes_value()) {
      EXPECT_EQ(Parse({flag + "=x"}).reason(), "option '" + flag + "' takes no value");
      continue;
    }
    // The option stands last, so nothing follows that could be taken for its value. The parameter
    // before it must not be used instead.
    EXPECT_EQ(Parse({"FIRST", flag}).reason(),
              "option '" + flag + "' needs a value " + std::string(entry.argument));
    // Both spellings of an empty value must be refused alike. Options that allow one, such as
    // --keys, are left out here and have their cases in GoodOptions.
    if (!entry.empty_value_allowed) {
      EXPECT_EQ(Parse({flag + "="}).reason(), "option '" + flag + "' needs a non-empty value");
      EXPECT_EQ(Parse({flag, ""}).reason(), "option '" + flag + "' needs a non-empty value");
    }
  }
}

TEST(CommandLine, ScriptedInputCapCountsEverySourceTogether) {
  const std::string dir = test::MakeTempDir("cmdcap");
  // The file alone fills the cap exactly, so a single further character from any other source is
  // too much.
  test::WriteFile(dir + "/full", std::string(kMaxScriptedInputBytes, 'a'));
  // Exactly at the cap is fine; an empty --keys adds nothing.
  EXPECT_TRUE(Parse({"--keys-file", dir + "/full", "--keys", ""}).ok());
  // The reason names the source that went over the cap, not the largest one. Here --keys adds the
  // last character; with the order turned round below, the file is the one to blame.
  EXPECT_EQ(Parse({"--keys-file", dir + "/full", "--keys", "b"}).reason(),
            "--keys makes scripted input longer than its cap of 16 MiB");
  EXPECT_EQ(Parse({"--keys", "b", "--keys-file", dir + "/full"}).reason(),
            "the keys file '" + dir + "/full' makes scripted input longer than its cap of 16 MiB");
}

// Falls back to kRun on a refused line, after recording the failure. Callers expect help or
// version, so the fallback cannot pass for a right answer. ASSERT_TRUE is no choice here, as it
// needs a function returning void.
CommandLine::Action ActionOf(std::vector<std::string> args) {
  const Result<CommandLine> cl = Parse(std::move(args));
  EXPECT_TRUE(cl.ok()) << cl.reason();
  return cl.ok() ? cl->action : CommandLine::Action::kRun;
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(ActionOf({"--help"}), CommandLine::Action::kHelp);
  EXPECT_EQ(ActionOf({"X", "--version"}), CommandLine::Action::kVersion);
  // A mistake is reported even when help is asked for, whether it stands before or after --help.
  EXPECT_FALSE(Parse({"--bogus", "--help"}).ok());
  EXPECT_FALSE(Parse({"--help", "--bogus"}).ok());
  EXPECT_EQ(ActionOf({"-h"}), CommandLine::Action::kHelp);
  EXPECT_EQ(ActionOf({"-V", "SHOW.CFG"}), CommandLine::Action::kVersion);
  // Help outranks the version, and neither waits for the scripted input's check.
  EXPECT_EQ(ActionOf({"--version", "-h"}), CommandLine::Action::kHelp);
  EXPECT_EQ(ActionOf({"--keys", "<Nope>", "-V"}), CommandLine::Action::kVersion);
  const std::string usage = UsageText();
  // A spot check that the usage text mentions these words; the option lines have a test of their
  // own below.
  for (const char* word : {"FIRST", "SECOND", "<Enter>"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

// Every option of the table has its line in --help: the name and its value's
// name, then its text in the column where all the texts begin; no line of the
// help is wider than a terminal.
TEST(CommandLine, HelpListsEveryOptionInItsColumn) {
  const std::string usage = UsageText();
  std::vector<std::string> lines;
  std::istringstream in(usage);
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    lines.push_back(line);
  }
  for (const OptionEntry& entry : OptionTable()) {
    std::string head = "  --" + std::string(entry.name);
    if (entry.takes_value()) head += " " + std::string(entry.argument);
    // The texts begin after 28 characters, and two blanks at least must part them from the head,
    // which leaves it 26. A head longer than 28 would be cut by the resize below, so the test
    // stops here.
    ASSERT_LE(head.size() + 2, 28u) << head << " does not fit the column";
    std::vector<std::string> wanted;  // the option's lines as --help should show them
    std::istringstream help{std::string(entry.help)};
    for (std::string part; std::getline(help, part);) {
      // The head goes on the option's first line and the later lines start blank. "  --snapshot
      // FILE" has 17 characters and is padded with 11 blanks; a second line of its text would get
      // 28.
      std::string line = wanted.empty() ? head : "";
      line.resize(28, ' ');
      wanted.push_back(line + part);
    }
    std::size_t found = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // rfind from position 0 can match at the start of the line and nowhere else. The blank after
      // the head keeps an option from matching another whose name merely begins the same way.
      if (lines[i].rfind(head + " ", 0) != 0) continue;
      ++found;
      for (std::size_t k = 0; k < wanted.size(); ++k) {
        // Past the end of the help the empty string stands in. It cannot equal a wanted line,
        // which has at least 28 characters, so a cut-off text fails instead of reading out of
        // range.
        EXPECT_EQ(i + k < lines.size() ? lines[i + k] : "", wanted[k]) << head;
      }
    }
    // 0 means the option is missing from the help, 2 that it is listed twice.
    EXPECT_EQ(found, 1u) << head;
  }
}

TEST(CommandLine, HandleReportsOnStderrWithStatusTwo) {
  // Capturing has to start before the call, and fetching the text ends it; stdout gets its own
  // capture further down.
  testing::internal::CaptureStderr();
  Options o;
  // The count is passed by hand in each call below and must match the length of its array.
  const char* argv[] = {"talpa", "--adapter", "xga"};
  EXPECT_EQ(HandleCommandLine(3, argv, o), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "talpa: unknown adapter 'xga' (svga, vga, ega, cga, herc or mono)\n"
            "Try 'talpa --help'.\n");
  testing::internal::CaptureStdout();
  const char* version[] = {"talpa", "--version"};
  // Printing the version completes the run, so the status is 0 and the text goes to stdout, not
  // stderr.
  EXPECT_EQ(HandleCommandLine(2, version, o), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "talpa 0.1.0\n");
  const char* run[] = {"talpa", "--seed", "9", "SHOW.CFG"};
  // -1 is no exit status: it tells the caller that the line was accepted and nothing has been
  // settled yet. The options are then in o, the same object that the two calls before were given.
  EXPECT_EQ(HandleCommandLine(4, run, o), -1);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.params, std::vector<std::string>{"SHOW.CFG"});
}

}  // namespace
}  // namespace talpa

#include "program/command_line.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/scripted_input.h"
#include "platform/platform.h"
#include "program/option_table.h"

namespace talpa {
namespace {

// The option an argument names, and its value when given after `=`.
struct NamedOption {
  const OptionEntry* entry = nullptr;
  std::string typed;  // as written before any `=`: "--seed", "-h"
  std::optional<std::string_view> attached;
};

// An argument that is not an option is one of the system's parameters, and
// so is every short form we do not have ("-x", "-").
bool IsOption(std::string_view arg) {
  if (arg.size() == 2 && arg[0] == '-' && FindShortOption(arg[1])) return true;
  return arg.size() >= 2 && arg.substr(0, 2) == "--";
}

Result<NamedOption> NameOf(std::string_view arg) {
  NamedOption named;
  if (arg[1] != '-') {
    named.entry = FindShortOption(arg[1]);
    named.typed = std::string(arg);
    return named;
  }
  const std::size_t eq = arg.find('=');
  named.typed = std::string(arg.substr(0, eq));
  named.entry = FindOption(std::string_view(named.typed).substr(2));
  if (!named.entry) return Fail("unknown option '" + named.typed + "'");
  if (eq != std::string_view::npos) named.attached = arg.substr(eq + 1);
  return named;
}

// "  --name ARG" in a column of its own, then the help's lines beside it.
std::string UsageLines(const OptionEntry& entry) {
  constexpr std::size_t kHelpColumn = 28;
  // Appended piece by piece: GCC 12 at -O3 takes `"x" + std::string(...)` for
  // an overlapping copy (a false -Wrestrict).
  std::string lines = "  --";
  lines += entry.name;
  if (entry.takes_value()) {
    lines += ' ';
    lines += entry.argument;
  }
  lines.resize(std::max(kHelpColumn, lines.size() + 2), ' ');
  std::string_view help = entry.help;
  for (bool first = true;; first = false) {
    const std::size_t end = help.find('\n');
    if (!first) lines += std::string(kHelpColumn, ' ');
    lines += help.substr(0, end);
    lines += '\n';
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

Result<CommandLine> ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& o = result.options;
  bool help = false, version = false, options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (options_ended || !IsOption(arg)) {
      o.params.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    Result<NamedOption> named = NameOf(arg);
    if (!named) return named.error();
    const OptionEntry& entry = *named->entry;
    const std::string& typed = named->typed;
    std::string value;
    if (!entry.takes_value()) {
      if (named->attached) return Fail("option '" + typed + "' takes no value");
    } else if (named->attached) {
      value = std::string(*named->attached);
    } else if (i + 1 < argc && argv[i + 1]) {
      value = argv[++i];
    } else {
      return Fail("option '" + typed + "' needs a value " + std::string(entry.argument));
    }
    if (entry.takes_value() && value.empty() && !entry.empty_value_allowed) {
      return Fail("option '" + typed + "' needs a non-empty value");
    }
    help = help || entry.asks == OptionAsks::kHelp;
    version = version || entry.asks == OptionAsks::kVersion;
    if (const Status applied = entry.apply(value, o); !applied) return applied.error();
  }
  // Help and the version are answered whatever the scripted input holds.
  if (help) {
    result.action = CommandLine::Action::kHelp;
  } else if (version) {
    result.action = CommandLine::Action::kVersion;
  } else if (o.has_keys) {
    if (const Result<ScriptedEvents> parsed = ParseScriptedInput(o.keys); !parsed) {
      return Fail("--keys: " + parsed.error().reason);
    }
  }
  return result;
}

std::string UsageText() {
  std::string text =
      "Usage: talpa [OPTIONS] [FIRST [SECOND]]\n"
      "Plays a presentation: FIRST is a screen-list file (a name holding \".CFG\";\n"
      "talpa.cfg when there is none) or a single screen; SECOND names the goto screen.\n"
      "FIRST may also be a folder, an archive (zip, iso, 7z, tar, ...), or a list,\n"
      "screen or folder in either: shows/sales, SALES.ZIP, DISC.ISO/SHOWS/SALES.CFG.\n"
      "\n"
      "Options (anywhere on the line; \"--\" ends them; --opt=value also works):\n";
  for (const OptionEntry& entry : OptionTable()) text += UsageLines(entry);
  text +=
      "\n"
      "Keys: printable characters, <Enter> <Esc> <Bksp> <Tab> <F1>..<F10> <Up> <Down>\n"
      "<Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del>, <key N>, <ext N>,\n"
      "<click X Y>, <rclick X Y>, <mclick X Y>, <buttons X Y MASK>, <move X Y>,\n"
      "<wait MS>, <snap FILE>, and << for '<'. Events reach the program at its input\n"
      "checks, at least 30 ms apart.\n"
      "\n"
      "In the window: F11 or Alt+Enter full screen, Ctrl+F5 screenshot, Ctrl+U mute,\n"
      "Ctrl+Minus / Ctrl+Plus volume. In the menu: H or F1 Help, B Back, N or Space\n"
      "Next, M Move, R Res, A Auto, G Goto, F or S Find, Q Quit; Enter or the left\n"
      "button the item under the pointer; Esc or the right button asks to quit.\n"
      "In Live Text: Up, Down, PgUp, PgDn, Home, End, the wheel, 1-9 auto scroll,\n"
      "F or S search, F1 help, the right button closes.\n";
  return text;
}

int HandleCommandLine(int argc, const char* const* argv, Options& options) {
  Result<CommandLine> cl = ParseCommandLine(argc, argv);
  if (!cl) {
    PrintWarning(cl.reason());
    std::fputs("Try 'talpa --help'.\n", stderr);
    return 2;
  }
  switch (cl->action) {
    case CommandLine::Action::kRun:
      options = std::move(cl->options);
      return -1;
    case CommandLine::Action::kHelp:
      std::fputs(UsageText().c_str(), stdout);
      std::fflush(stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::printf("%s\n", kVersionText);
      std::fflush(stdout);
      return 0;
  }
  return 2;
}

}  // namespace talpa

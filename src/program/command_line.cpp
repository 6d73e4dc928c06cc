#include "program/command_line.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/platform.h"
#include "platform/presentation/dos_path.h"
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

// How many single-character edits make `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The option a mistyped name most likely meant: the same name, else the one
// closest by a typing slip or two; nothing for a name too short to tell.
const OptionEntry* NearestOption(std::string_view name) {
  if (const OptionEntry* same = FindOption(name)) return same;
  if (name.size() < 4) return nullptr;
  const OptionEntry* nearest = nullptr;
  std::size_t best = 3;
  for (const OptionEntry& entry : OptionTable()) {
    const std::size_t d = EditDistance(name, entry.name);
    if (d < best) {
      best = d;
      nearest = &entry;
    }
  }
  return nearest;
}

// " (did you mean --fullscreen?)" for what `typed` ("--fulscreen",
// "-fullscreen") most likely meant, or nothing.
std::string DidYouMean(std::string_view typed) {
  const std::size_t from = typed.find_first_not_of('-');
  if (from == std::string_view::npos) return {};
  std::string_view name = typed.substr(from);
  name = name.substr(0, name.find('='));
  const OptionEntry* meant = NearestOption(name);
  if (!meant) return {};
  return " (did you mean --" + std::string(meant->name) + "?)";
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
  if (!named.entry) return Fail("unknown option '" + named.typed + "'" + DidYouMean(named.typed));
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
      if (!options_ended && arg.size() > 1 && arg[0] == '-') {
        result.dashed.push_back(o.params.size());
      }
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
      "Ctrl+Minus / Ctrl+Plus volume, Ctrl+R read aloud. In the menu: H or F1 Help,\n"
      "B Back, N or Space Next, M Move, R Res, A Auto, G Goto, F or S Find, Q Quit;\n"
      "Enter or the left button the item under the pointer; Esc or the right button\n"
      "asks to quit.\n"
      "In Live Text: Up, Down, PgUp, PgDn, Home, End, the wheel, 1-9 auto scroll,\n"
      "F or S search, F1 help, the right button closes.\n";
  return text;
}

namespace {

// A parameter spelt like an option is one that was mistyped, unless a file
// of that name exists: always for FIRST, and for the others when it is the
// spelling of one of ours ("-fullscreen").
Status CheckDashed(const CommandLine& cl) {
  for (const std::size_t i : cl.dashed) {
    const std::string& param = cl.options.params[i];
    const std::string meant = DidYouMean(param);
    if (i > 0 && meant.empty()) continue;
    if (PathExists(ResolveDosPath(param))) continue;
    return Fail("unknown option '" + param.substr(0, param.find('=')) + "'" + meant);
  }
  return {};
}

// The system reads two parameters and ignores the rest; the user is told.
void TellIgnored(const std::vector<std::string>& params) {
  if (params.size() <= 2) return;
  std::string ignored;
  for (std::size_t i = 2; i < params.size(); ++i) {
    ignored += (i > 2 ? ", '" : "'") + params[i] + "'";
  }
  PrintWarning("ignoring " + ignored + ": talpa reads two parameters at most (FIRST and SECOND)");
}

}  // namespace

int HandleCommandLine(int argc, const char* const* argv, Options& options) {
  Result<CommandLine> cl = ParseCommandLine(argc, argv);
  if (cl && cl->action == CommandLine::Action::kRun) {
    if (const Status dashed = CheckDashed(*cl); !dashed) cl = dashed.error();
  }
  if (!cl) {
    PrintWarning(cl.reason());
    std::fputs("Try 'talpa --help'.\n", stderr);
    return 2;
  }
  if (cl->action == CommandLine::Action::kRun) TellIgnored(cl->options.params);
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

#pragma once
// Our own command-line options (Unix conventions) and the system's parameters.
//
//   talpa [OPTIONS] [FIRST [SECOND]]
//
// The options are those of program/option_table.h. They start with `--` (a
// few also have a short form, -h and -V) and may stand anywhere; `--` ends
// them, and every other argument is one of the system's own parameters
// (Options::params, in order). A value follows as the next argument or after
// `=` (`--seed 7`, `--seed=7`). `--keys` and `--keys-file` may be repeated:
// their texts are joined in order. The scripted input is checked here, so a
// bad token is a command-line error.
//
// Typical use in main:
//
//   talpa::Options options;
//   if (const int status = talpa::HandleCommandLine(argc, argv, options); status >= 0)
//     return status;  // --help, --version or an error: nothing else happens
//   ... start up with `options` ...

#include <string>
#include <vector>

#include "base/result.h"
#include "program/options.h"
#include "talpa_version.h"

namespace talpa {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  Options options;
  // The parameters (indices into options.params) spelt like an option, one
  // dash and more ("-fullscreen"), before any `--`: a DOS name may begin with
  // a dash, so only the file system can tell which they are.
  std::vector<std::size_t> dashed;
};

// Parses without printing or exiting. The error is the first mistake on the
// line, one line without the "talpa: " prefix.
Result<CommandLine> ParseCommandLine(int argc, const char* const* argv);

// The usage text of --help (ends with a newline).
std::string UsageText();
inline constexpr const char* kVersionText = "talpa " TALPA_VERSION;

// Parses into `options`. Returns -1 when the program should run. Otherwise
// it has printed what was asked and returns the exit status: 0 after --help
// (usage on stdout) or --version ("talpa VERSION" on stdout); 2 after an error
// ("talpa: ..." and "Try 'talpa --help'." on stderr). A dashed parameter that
// names no file is such an error, and parameters past the second are said to
// be ignored. Nothing else is touched: no mode is set, no file written.
int HandleCommandLine(int argc, const char* const* argv, Options& options);

}  // namespace talpa

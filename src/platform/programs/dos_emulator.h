#pragma once
// The user's DOS emulator: found by --dos-emulator, told by a configuration
// of ours what to mount and run.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace talpa {

struct PlatformConfig;

// The emulator --dos-emulator names: "none" has none; "auto" the first of
// the usual names on PATH (then the usual install folders); a name without
// a folder is looked for on PATH; a path is taken as it is.
std::optional<std::string> FindDosEmulator(const PlatformConfig& config);

// One program run in the emulator.
struct DosRun {
  std::string c_folder;     // the host folder that is C:
  std::string d_folder;     // a second folder as D: ("" none)
  std::string current_dir;  // the current directory on C:, "\" between names ("" the root)
  std::string command;      // the line the emulator's shell runs
  bool headless = false;    // no window, no sound
  bool fullscreen = false;
};

// The configuration file's text: our settings, then `user_settings` (the
// --dos-emulator-conf file, which may override them), then the commands.
// Fails when a folder cannot be named to the emulator.
Result<std::string> DosEmulatorConfiguration(const DosRun& run, std::string_view user_settings);

// A command line as the emulator's shell may take it among its start-up
// commands: one line, no control characters, `%` as written.
std::string DosCommandTail(std::string_view tail);

}  // namespace talpa

#pragma once
// Starting the programs a presentation names.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

struct Platform;
struct VideoMemory;
class PresentationRoot;

// Searches the presentation's folder tree (with --programs path also PATH);
// a DOS program runs in the DOS emulator, a host program only where
// --programs allows it, never through a shell; returns the DOS error code of
// the attempt (0 started, 2 not found, 5 refused, 8 no memory, 11 invalid
// format, not executable or no DOS emulator, 31 anything else). Names match
// as FindProgram (dos_path.h) says; "COMMAND.COM /c NAME.BAT" runs the batch
// file in the emulator's own shell. Every attempt is one line of --exec-log.
int RunProgram(Platform& p, std::string_view name, std::string_view tail);

struct PlatformConfig;
// What starting `name` would do under `config`, without starting it.
struct ProgramOutlook {
  bool runs = false;
  bool dos = false;
  bool dos_without_emulator = false;
  std::string kind;  // "DOS" or "host"; "" when it is not found
  std::string what;  // in a few words: "runs in the DOS emulator", "not started (...)"
};
// `second_folder` is searched after the presentation's folder, as the run does.
ProgramOutlook JudgeProgram(const PlatformConfig& config, const std::string& second_folder,
                            std::string_view name);

}  // namespace talpa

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

// Searches the current directory, then PATH; runs without a shell; returns the
// DOS error code of the attempt (0 started, 2 not found, 5 refused by --safe,
// 8 no memory, 11 invalid format or not executable, 31 anything else). Names
// match as FindProgram (dos_path.h) says; COMMAND.COM is searched like any
// other program. Every attempt is one line of --exec-log.
int RunProgram(Platform& p, std::string_view name, std::string_view tail);

}  // namespace talpa

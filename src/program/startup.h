#pragma once
// Start-up in its fixed order, the command-line decision, and the one exit.

#include <string>
#include <vector>

namespace talpa {

struct Session;

// Start-up steps 1 to 5 (defaults, printer, InitSession).
void StartSession(Session& s);
void InitSession(Session& s);
// Step 6: the system's parameters decide what is played; then ExitProgram.
[[noreturn]] void RunFromCommandLine(Session& s, const std::vector<std::string>& params);
[[noreturn]] void ExitProgram(Session& s);

}  // namespace talpa

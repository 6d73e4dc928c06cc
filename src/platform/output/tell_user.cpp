// What the player itself has to say, for a user with or without a terminal.

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/os/os.h"
#include "platform/output/terminal_text.h"
#include "platform/platform.h"

namespace talpa {

void PrintWarning(std::string_view line) {
  WriteUserLine("talpa", line);
}

void TellUser(Platform& p, std::string_view line) {
  WriteUserLine("talpa", line);
  // Started from a launcher, standard error goes nowhere anyone looks.
  if (!os::IsTerminal(stderr) && !p.config.headless && !p.display_failed)
    p.backend->ShowMessage("TALPA", TerminalSafe(line));
}

}  // namespace talpa

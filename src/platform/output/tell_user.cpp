// What the player itself has to say, for a user with or without a terminal.

#include <cstdio>
#include <string>

#include "platform/os/os.h"
#include "platform/platform.h"
#include "platform/backend.h"

namespace talpa {

void TellUser(Platform& p, std::string_view line) {
  std::fprintf(stderr, "talpa: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  // Started from a launcher, standard error goes nowhere anyone looks.
  if (!os::IsTerminal(stderr) && !p.config.headless && !p.display_failed)
    p.backend->ShowMessage("TALPA", std::string(line));
}

}  // namespace talpa

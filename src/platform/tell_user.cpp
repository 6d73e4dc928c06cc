// What the player itself has to say, for a user with or without a terminal.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace talpa {

void TellUser(Platform& p, std::string_view line) {
  std::fprintf(stderr, "talpa: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  // Started from a launcher, standard error goes nowhere anyone looks.
  if (::isatty(STDERR_FILENO) == 0 && !p.options.headless && !p.display_failed)
    p.backend->ShowMessage("TALPA", std::string(line));
}

}  // namespace talpa

#pragma once
// --check: reads a presentation without playing it and reports what would
// silently fail when it plays.

#include <iosfwd>
#include <string>

#include "platform/options.h"

namespace talpa {

class PresentationRoot;

struct CheckSettings {
  Adapter adapter = Adapter::kSvga;  // whose modes the screens' switches need
  std::string start;                 // --start: the list entry to check from
  PresentationRoot* root = nullptr;  // names are read through it (none: the current directory)
};

// Checks the screen list `list_file` and every screen it reaches. Writes one
// line a finding to `out` and returns the number of findings.
int CheckPresentation(const std::string& list_file, std::ostream& out,
                      const CheckSettings& settings = {});
// As the program's first parameter: a screen list or a single screen.
int CheckParameter(const std::string& param, std::ostream& out, const CheckSettings& settings = {});

}  // namespace talpa

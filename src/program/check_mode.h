#pragma once
// --check: reads a presentation without playing it and reports what would
// silently fail when it plays.

#include <iosfwd>
#include <string>

namespace talpa {

class PresentationRoot;

// Checks the screen list `list_file` and every screen it reaches. Writes one
// line a finding to `out` and returns the number of findings.
// Names are read through `root` (none: the current directory).
int CheckPresentation(const std::string& list_file, std::ostream& out,
                      PresentationRoot* root = nullptr);
// As the program's first parameter: a screen list or a single screen.
int CheckParameter(const std::string& param, std::ostream& out, PresentationRoot* root = nullptr);

}  // namespace talpa

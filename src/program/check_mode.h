#pragma once
// --check: reads a presentation without playing it and reports what would
// silently fail when it plays.

#include <iosfwd>
#include <string>
#include <vector>

namespace talpa {

// Checks the screen list `list_file` and every screen it reaches. Writes one
// line a finding to `out` and returns the number of findings.
int CheckPresentation(const std::string& list_file, std::ostream& out);
// As the program's first parameter: a screen list or a single screen.
int CheckParameter(const std::string& param, std::ostream& out);
// The files that walk finds (the list, screens, included scripts and what
// they name, pictures, fonts, Live Text files, the goto screen), as paths
// resolved from the current directory, each once.
std::vector<std::string> ReachableFiles(const std::string& param);

}  // namespace talpa

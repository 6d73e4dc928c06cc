#pragma once
// --check: reads a presentation without playing it and reports what would
// silently fail when it plays.

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "platform/platform_config.h"

namespace talpa {

class PresentationRoot;

// What a walk reaches: the list, screens, included scripts and what they
// name, pictures, fonts, Live Text and sound files, the goto screen.
struct Reach {
  std::set<std::string> files;       // where they lie (PresentationRoot::PlacePath)
  std::set<std::string> sounds;      // those of them v plays
  std::set<std::string> outside;     // DOS names found outside the presentation's place
  std::set<std::string> spoken;      // what i says (DOS code page), as the player says it
  std::vector<std::string> missing;  // "WHERE: what not found", for each file it lacks
};

struct CheckSettings {
  Adapter adapter = Adapter::kSvga;  // whose modes the screens' switches need
  std::string start{};               // --start: the list entry to check from
  PresentationRoot& root;            // names are read through it
  Reach* reach = nullptr;            // also collects what the walk reaches, included scripts' too
  // Which programs a run may start, and its DOS emulator (none: the defaults).
  const PlatformConfig* programs = nullptr;
};

// Checks the screen list `list_file` and every screen it reaches. Writes one
// line a finding to `out` and returns the number of findings.
int CheckPresentation(const std::string& list_file, std::ostream& out,
                      const CheckSettings& settings);
// As the program's first parameter: a screen list or a single screen.
int CheckParameter(const std::string& param, std::ostream& out, const CheckSettings& settings);
// The files the walk from `param` (as the program's first parameter) reaches.
Reach ReachableFiles(const std::string& param, PresentationRoot& root);

}  // namespace talpa

#pragma once
// A video without scripted input plays the presentation as a viewer who
// looks at everything would: each screen of the list once, in order; jumps
// followed as they come; at hot spots, after a look, the first target not
// yet taken from that screen (each of a screen's targets once, so a menu of
// hot spots is toured and then left); every pause, sound and speech for as
// long as it lasts, and a look of `dwell_ms` wherever the run would wait for
// a key or a click (then Esc, or y to a question).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace talpa {

struct Session;
class RecordingBackend;

struct WalkSettings {
  uint32_t dwell_ms = 3000;
  std::string start;                // --start: the list's first screen to play
  std::vector<std::string> params;  // FIRST [SECOND]
  // Told each list entry as its turn comes: its number, the count, its name
  // (a single screen is entry 1 of 1).
  std::function<void(int, int, const std::string&)> on_screen;
};

// Plays it; the exit status (1: no screen list to walk). The run may end
// early through RunEnd (a write failure, a stop signal).
int WalkPresentation(Session& s, RecordingBackend& recorder, const WalkSettings& settings);

}  // namespace talpa

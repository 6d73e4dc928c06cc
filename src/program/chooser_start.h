#pragma once
// Started with nothing to play: the chooser; and the recent list it shows,
// which every run in a window adds its presentation to.

namespace talpa {

struct Session;
struct Options;

// No FIRST, no talpa.cfg where the run stands, and someone to choose (a
// window, or scripted input), where the desktop offers the chooser.
bool WantsChooser(Session& s, const Options& o);
// Opens the chooser; the presentation chosen becomes the run's (its root,
// folder, first parameter, title) and is remembered, and the session starts
// afresh for it. False when the user quit.
bool ChooseOnScreen(Session& s, Options& o);
// A run in a window remembers what it plays (the path as the user gave it,
// made absolute; with no FIRST, the folder of its talpa.cfg) in the recent list.
void RememberPresentation(const Options& o);

}  // namespace talpa

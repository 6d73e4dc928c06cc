#pragma once
// The chooser: started with nothing to play, the player lists what it can
// play (the presentations in the current folder, the recent ones, the
// installed demo) on a screen of its own, in the menu box's look, and plays
// the one chosen with the keys or the mouse.

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"

namespace talpa {

struct UiSession;

struct ChooserEntry {
  std::string name;    // CP437, as shown
  std::string detail;  // CP437: what it is, or where it lies
  std::string path;    // absolute, as the command line would name it
};

struct ChooserSection {
  std::string heading;  // CP437
  std::vector<ChooserEntry> entries;
};

struct ChooserList {
  std::vector<ChooserSection> sections;  // the empty ones left out
  std::string folder;                    // CP437, where the chooser was started
};

// What the chooser offers for the absolute folder `folder`: what it holds,
// the `recent` paths that still lead somewhere (those listed already left
// out) and the installed `demo` ("" for none); `home` shortens paths to ~.
ChooserList GatherChoices(const std::string& folder, const std::vector<std::string>& recent,
                          const std::string& demo, const std::string& home);

// The name and the detail of a presentation at `path` as the recent list
// shows it: a folder's name for its talpa.cfg, where it lies with ~ for `home`.
ChooserEntry RecentEntry(const std::string& path, const std::string& home);

// UTF-8 in the ROM font's characters: what CP437 has, any other character '?'.
std::string ShownText(std::string_view utf8);

// Asked to play a path: nothing when it plays, else the reason why not.
using ChooserPlay = std::function<Status(const std::string& path)>;

// Shows `list` and waits. Enter or a click plays the entry (through `play`;
// a reason is shown in a message box and the chooser stays); Esc or the
// right button quits. True when a presentation is to be played.
bool RunChooser(UiSession& s, const ChooserList& list, const ChooserPlay& play);

}  // namespace talpa

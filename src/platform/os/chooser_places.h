#pragma once
// Started from a menu with nothing to play, the player opens its own chooser
// where the desktop has one: per system, whether it does and where the
// installed demo lies.

#include <string>
#include <vector>

namespace talpa::os {

// Whether a run with nothing to play opens the chooser (and runs in a window
// keep the recent list): on the Linux desktop; Windows asks for a folder
// instead (PickPresentationFolder), and the page always has its presentation.
bool OffersChooser();
// Where an installed demo may lie, most particular first: talpa/demo in
// $XDG_DATA_HOME (~/.local/share), in each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share), and in the share/ beside the program's
// bin/. None where there is no chooser.
std::vector<std::string> DemoFolders();

}  // namespace talpa::os

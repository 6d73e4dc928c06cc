#pragma once

#include <string>

#include "program/options.h"

namespace talpa {

class PresentationRoot;

// What the run plays, for people: a presentation's folder (the default list,
// a folder or an archive given as FIRST) or list name, a single screen's file
// name; "TALPA" when there is none. The window is titled by it. The list or
// screen is found through `root`, the presentation's.
std::string PresentationName(const Options& options, const PresentationRoot& root);

}  // namespace talpa

#pragma once

#include <string>

#include "program/options.h"

namespace talpa {

// What the run plays, for people: a presentation's folder (the default list,
// a folder or an archive given as FIRST) or list name, a single screen's file
// name; "TALPA" when there is none. The window is titled by it.
std::string PresentationName(const Options& options);

}  // namespace talpa

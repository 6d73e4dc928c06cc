#pragma once

#include <string>
#include <vector>

namespace talpa {

// The folders of the PATH environment variable, in order, empty entries left
// out (the program search and the DOS emulator's both walk them).
std::vector<std::string> PathFolders();

}  // namespace talpa

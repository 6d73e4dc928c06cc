#pragma once
// Where the user's DOS emulator is found, per system.

#include <string>
#include <string_view>
#include <vector>

namespace talpa::os {

// Its names on PATH, the preferred first.
std::vector<std::string> DosEmulatorNames();
// Folders of an emulator installed outside PATH (each holding one of the
// names), searched after PATH; none on POSIX.
std::vector<std::string> DosEmulatorFolders();
// What to install, for the one line said when none is found.
std::string_view DosEmulatorAdvice();
// A regular file the user may run.
bool IsExecutableFile(const std::string& path);

}  // namespace talpa::os

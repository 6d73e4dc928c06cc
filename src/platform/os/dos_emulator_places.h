#pragma once
// Where the user's DOS emulator is found, per system.

#include <filesystem>
#include <optional>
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
// A symbolic link, and on Windows any name that leads elsewhere (a junction,
// a mount point): what an emulator given the folder would follow.
bool IsLink(const std::filesystem::directory_entry& entry);
// A copy of a file may be a hard link to it: its name goes again while the
// player holds the file open (on Windows it cannot, so copies are copies).
bool CopiesMayBeLinks();
// An existing `path` as the emulator is told it, in its configuration and on
// its command line: unchanged on POSIX; on Windows, where emulators open
// files with the narrow calls, in plain ASCII where it is (else its short
// form), then in the ANSI code page; nothing where no form reaches it.
std::optional<std::string> PathForEmulator(const std::string& path);

}  // namespace talpa::os

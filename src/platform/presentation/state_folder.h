#pragma once
// The user's state folder, for what a run keeps where the presentation's own
// folder cannot be written.

#include <string>
#include <string_view>

namespace talpa {

// $XDG_STATE_HOME/talpa, or ~/.local/state/talpa (on Windows %LOCALAPPDATA%\TALPA);
// "" when there is no home.
std::string StateFolder();
// The resume file there for the presentation named by `identity` (its
// list's absolute path, or the archive's with the list inside): a readable
// part and a hash of the whole, so that two presentations never share one.
std::string ResumeStatePath(std::string_view identity);
// Makes the folder of `file_path` and its parents (new ones with mode 0700).
bool MakeParentFolders(const std::string& file_path);

}  // namespace talpa

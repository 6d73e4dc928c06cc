#pragma once
// Helpers behind the DOS name resolution, shared with the program search and
// the start folder's check, which find names on the host before any root.
// Everything else reads a name through the presentation's root (dos_names.h).

#include <optional>
#include <string>
#include <string_view>

namespace talpa {

// The existing path a DOS name refers to from the current directory
// (case-insensitive, `\` as `/`), or the name as written with `\` turned to
// `/` when nothing matches: how a folder root, and the search for programs,
// find a name on the host.
std::string ResolveDosPath(std::string_view dos_name);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
bool PathExists(const std::string& path);
// The entry of `dir` ("" is the current directory) whose name equals `name`
// ignoring case; the first in byte order when several do.
std::optional<std::string> FindInDirectory(const std::string& dir, std::string_view name);

}  // namespace talpa

namespace talpa {

// The file that starting the program `name` would run: a name with a
// directory is looked up there; a bare name in the current directory, then
// in each PATH directory (`;` or `:` between them). Case does not matter; a
// bare name also finds NAME.COM, NAME.EXE or NAME.BAT, and NAME.EXE or
// NAME.COM also finds the extensionless Unix program NAME.
std::optional<std::string> FindProgram(std::string_view name);
// The same with `second_dir` searched right after the current directory.
std::optional<std::string> FindProgram(std::string_view name, const std::string& second_dir);
// The file a presentation may start under --programs folder: the DOS name
// rules (a bare name also finds NAME.COM, NAME.EXE, NAME.BAT) inside the
// current directory's tree only; nothing for an absolute name, a drive, a
// ".." or a symbolic link that leads out of the tree.
std::optional<std::string> FindProgramInFolder(std::string_view name);

}  // namespace talpa

#pragma once
// Reading a presentation's files by their DOS names.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

struct Platform;
struct VideoMemory;
class PresentationRoot;

// The existing path a DOS name refers to (case-insensitive, `\` as `/`), or
// the name as written with `\` turned to `/` when nothing matches.
std::string ResolveDosPath(std::string_view dos_name);
// The whole file (at most `cap` bytes: ReadWholeFile in file_system.h), or
// nothing when it cannot be opened or is not a regular file.
std::optional<std::string> ReadDosFile(std::string_view dos_name, std::size_t cap);
// The same through the presentation's root (none: the current directory): the
// host path to read a DOS name by (an archive's entry extracted first), and
// the whole file.
std::optional<std::string> PathToRead(Platform& p, std::string_view dos_name);
std::optional<std::string> ReadDosFile(PresentationRoot* root, std::string_view dos_name,
                                       std::size_t cap);

}  // namespace talpa

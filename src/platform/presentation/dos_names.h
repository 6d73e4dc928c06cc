#pragma once
// Reading a presentation's files by their DOS names: always through its root
// (platform/presentation/presentation_root.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

struct Platform;
class PresentationRoot;

// The host path to read a DOS name by (an archive's entry extracted first),
// through the platform's root; nothing when there is no such file.
std::optional<std::string> PathToRead(Platform& p, std::string_view dos_name);
// The whole file through `root` (at most `cap` bytes: ReadWholeFile in
// file_system.h), or nothing when it cannot be opened or is not a regular file.
std::optional<std::string> ReadDosFile(PresentationRoot& root, std::string_view dos_name,
                                       std::size_t cap);

}  // namespace talpa

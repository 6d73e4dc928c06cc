#pragma once
// Files that are plainly no screen script: pictures that a script reader
// would take for lines of junk (a black screen, or --check's pages of
// "\x00"). What to do instead is named with them.

#include <optional>
#include <string>
#include <string_view>

namespace talpa {

class PresentationRoot;

// The head a file is told by (a read of at least this much, where it has it).
inline constexpr std::size_t kScriptHeadBytes = 16;

// What the file of `name` is and what to do, when `head` (its first bytes)
// says it is a picture rather than a script: "a PNG picture, not a screen
// script; ...". Nothing for anything a script might be.
std::optional<std::string> NotAScript(std::string_view name, std::string_view head);
// The same for the file a DOS name names in `root`; nothing when it cannot
// be read.
std::optional<std::string> NotAScriptFile(PresentationRoot& root, std::string_view dos_name);

}  // namespace talpa

#pragma once
// Paths for programs that open files with the ANSI calls (espeak-ng, DOSBox):
// a folder given in the ANSI code page where each character has its own there,
// else in its short form, else not at all.

#include <cstddef>
#include <optional>
#include <string>

namespace talpa::os {

// `path` in the ANSI code page, when it converts without loss and takes at
// most `max_bytes`.
std::optional<std::string> AnsiForm(const std::wstring& path, std::size_t max_bytes);
// The short form of an existing `path`, in the ANSI code page, within
// `max_bytes`. Short names are not unique everywhere (Wine hashes them):
// callers check that the form leads where they need.
std::optional<std::string> ShortAnsiForm(const std::wstring& path, std::size_t max_bytes);

}  // namespace talpa::os

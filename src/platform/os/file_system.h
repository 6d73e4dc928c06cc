#pragma once
// Files by their host path: the one whole-file reader, whole-file writes, the
// atomic replace, and the few questions the program asks of the file system.
// Names the presentation gives in DOS terms go through ResolveDosPath first.
// The system-specific ones are in posix/files.cpp and windows/files.cpp.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

// The largest file the system's 32-bit byte counts reach (2^31 - 1 bytes).
inline constexpr std::size_t kLargestDosFile = std::numeric_limits<int32_t>::max();

// The bytes of the regular file at `path`, at most `cap` of them: what lies
// beyond the cap is never read. Nothing when it is not a regular file or
// cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t cap);
// Creates or truncates the file and writes `bytes`; false when any step fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes);
// kQuick does not wait for the disk: for files that can be made again (an
// export's), where a wait for each of hundreds costs more than making them.
enum class Durability { kSynced, kQuick };
// Replaces the file at `path` with `bytes` through a fresh temporary name
// beside it (synced, mode 0644 on POSIX), so that a reader sees the old file
// or the new one and no other file is ever overwritten; false leaves `path` as it was.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           Durability durability = Durability::kSynced);
bool IsRegularFile(const std::string& path);
// Makes the directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);
// Standard error is a terminal (progress may then rewrite its line).
bool StandardErrorIsTerminal();

}  // namespace talpa

#pragma once

#include <cstdint>

namespace talpa {

// What one run may extract from an archive in all (--extract-cap): a bomb
// stops here instead of filling the disk.
inline constexpr uint64_t kDefaultExtractCapBytes = 4ull << 30;

}  // namespace talpa

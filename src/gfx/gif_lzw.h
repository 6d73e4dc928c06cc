#pragma once
// GIF's LZW decoding, apart from giflib: giflib reads the file's records and
// hands over the image's data blocks; this turns them into colour numbers
// several times faster than giflib's own line reader.

#include <cstddef>
#include <cstdint>
#include <span>

namespace talpa::gif {

struct LzwResult {
  std::size_t pixels = 0;  // colour numbers written to the front of `out`
  bool damaged = false;    // a code that no encoder writes stopped it
};

// Decodes `data` (the image's sub-blocks joined) with the minimum code size
// `min_code_size` (1 to 8) into `out`, until `out` is full, the end code, or
// the data runs out.
LzwResult DecodeLzw(std::span<const uint8_t> data, int min_code_size, std::span<uint8_t> out);

}  // namespace talpa::gif

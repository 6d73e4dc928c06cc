#pragma once
// Creative Voice (.VOC) files: a 26-byte header and typed blocks (0 end,
// 1 sound, 2 continuation, 3 silence, 4 marker, 5 text, 6 repeat start,
// 7 repeat end, 8 extended format, 9 sound with its own format).
//
// Damage plays what decodes: a block running past the end gives what it has
// and ends the file; unknown codecs and block types are skipped. Repeats are
// expanded (a count N plays the body N+1 times, 0xFFFF loops until the
// player is stopped), bounded by kMaxSoundMs and kMaxSegments.

#include <cstdint>
#include <optional>
#include <span>

#include "sound/sound.h"

namespace talpa::sound {

struct VocFile {
  Sound sound;
  bool damaged = false;  // the blocks ran past the end or were cut off
  bool capped = false;   // the limits cut the sound short
};

bool LooksLikeVoc(std::span<const uint8_t> bytes);
// Nothing when `bytes` is not a .VOC file at all.
std::optional<VocFile> ReadVoc(std::span<const uint8_t> bytes);

}  // namespace talpa::sound

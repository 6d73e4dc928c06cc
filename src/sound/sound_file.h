#pragma once
// Any sound file from its bytes: .VOC by our own reader, everything else
// through libsndfile.

#include <cstdint>
#include <optional>
#include <span>

#include "sound/sound.h"

namespace talpa::sound {

enum class SoundFormat { kVoc, kOther, kUnknown };

// What the bytes are, without decoding the samples.
SoundFormat IdentifySound(std::span<const uint8_t> bytes);
// The decoded sound; nothing when the format is unknown. A damaged file
// gives what decodes.
std::optional<Sound> LoadSound(std::span<const uint8_t> bytes);

}  // namespace talpa::sound

#pragma once
// Decoding through libsndfile, from memory: whole files (WAV, AIFF, FLAC,
// Ogg, ...) and the plain sample codings inside a .VOC block.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/sound.h"

namespace talpa::sound {

// A file libsndfile reads, mixed to mono; nothing when it is not one. Stops
// at the first unreadable frame and at kMaxSoundMs.
std::optional<Sound> DecodeWithSndfile(std::span<const uint8_t> bytes);

// libsndfile can open it (the header is sound it knows).
bool SndfileRecognises(std::span<const uint8_t> bytes);

enum class RawCoding { kUnsigned8, kSigned16, kALaw, kMuLaw };

// Headerless samples (little-endian), mixed to mono, appended to `out`. A
// partial last frame is dropped. `max_frames` bounds what is decoded.
void DecodeRaw(std::span<const uint8_t> bytes, RawCoding coding, int channels,
               std::size_t max_frames, std::vector<float>& out);

}  // namespace talpa::sound

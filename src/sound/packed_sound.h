#pragma once
// Sounds decoded ahead, for the browser page: talpa-web decodes every sound
// file a presentation plays and speaks every text it says, with the native
// libraries (libsndfile, espeak-ng), when it packs the page; the page's player
// plays those sounds. So the page carries neither library and sounds exactly
// what the native player sounds, in every format the native player reads.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound.h"

namespace talpa::sound {

// The name of the decoded sound of a file with these bytes: a 64-bit hash,
// "HHHHHHHHHHHHHHHH.snd".
std::string DecodedSoundName(std::span<const uint8_t> file_bytes);
// The name of a text spoken with `voice` ("" the default): "HHHHHHHHHHHHHHHH.spk".
std::string SpokenSoundName(std::string_view voice, std::string_view utf8_text);

// A sound as bytes: "TALPASN1", its sample blocks (each once, however often
// its segments repeat it; 16-bit where that holds the samples exactly, else
// 32-bit floats), its segments and its loop.
std::vector<uint8_t> EncodePackedSound(const Sound& sound);
// Nothing for bytes that are not such a sound or break the limits of
// sound/sound.h.
std::optional<Sound> DecodePackedSound(std::span<const uint8_t> bytes);

}  // namespace talpa::sound

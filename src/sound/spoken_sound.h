#pragma once
// Speech spoken ahead: the browser page has no synthesiser of its own, so
// talpa-web speaks every text a presentation can say with espeak-ng when it
// packs the page, and the page's player plays those sounds. The sound is kept
// as the synthesiser gave it (16-bit samples at its rate), so the page
// plays the very samples the native player would.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound.h"

namespace talpa::sound {

// The file a text spoken with `voice` ("" for the default) is kept in:
// "HHHHHHHHHHHHHHHH.spk", a 64-bit hash of both.
std::string SpokenSoundName(std::string_view voice, std::string_view utf8_text);

// "TALPASP1", the rate (u32 LE), the samples (s16 LE).
std::vector<uint8_t> EncodeSpokenSound(const Sound& sound);
// Nothing for bytes that are not such a file; an empty sound for silence.
std::optional<Sound> DecodeSpokenSound(std::span<const uint8_t> bytes);

}  // namespace talpa::sound

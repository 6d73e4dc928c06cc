#pragma once
// Where the run's sounds come from: sound files decoded by sound/ (our .VOC
// reader, libsndfile) and text spoken by espeak-ng; in the browser, the sounds
// talpa-web decoded and spoke when it packed the page (sound/packed_sound.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "sound/sound.h"

namespace talpa {

struct Platform;

// The sound of a file with these bytes; nothing when it is of no format we read.
std::optional<sound::Sound> DecodeSoundFile(std::span<const uint8_t> bytes);
// The sound of UTF-8 `text`; nothing when speech cannot be had.
std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text);
// Whether `voice` can speak, or why not.
Status VoiceAvailable(const std::string& voice);

}  // namespace talpa

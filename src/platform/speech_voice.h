#pragma once
// Where spoken text comes from: espeak-ng, loaded with the first text; in the
// browser, the texts talpa-web spoke when it packed the page
// (sound/spoken_sound.h).

#include <memory>
#include <string>

#include "sound/sound.h"

namespace talpa {

struct Platform;

// The sound of UTF-8 `text`; nothing when speech cannot be had.
std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text);
// Whether `voice` can speak; false with the reason in `error`.
bool VoiceAvailable(const std::string& voice, std::string* error);

}  // namespace talpa

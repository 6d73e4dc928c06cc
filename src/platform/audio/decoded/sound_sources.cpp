#include "platform/audio/sound_sources.h"

#include <cstdio>

#include "platform/platform.h"
#include "sound/sound_file.h"
#include "sound/speech.h"

namespace talpa {

std::optional<sound::Sound> DecodeSoundFile(std::span<const uint8_t> bytes) {
  return sound::LoadSound(bytes);
}

std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text) {
  AudioState& a = p.audio;
  if (!a.speech && !a.speech_tried) {
    a.speech_tried = true;
    std::string error;
    a.speech = sound::Speech::Open(p.config.voice, &error);
    if (!a.speech) std::fprintf(stderr, "talpa: no speech: %s\n", error.c_str());
  }
  if (!a.speech) return nullptr;
  return std::make_shared<const sound::Sound>(a.speech->Say(text));
}

bool VoiceAvailable(const std::string& voice, std::string* error) {
  return sound::Speech::Open(voice, error) != nullptr;
}

}  // namespace talpa

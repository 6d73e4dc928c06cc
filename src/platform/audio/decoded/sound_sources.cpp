/*
 * Decodes sound files and speaks text, with the speech engine opened at the first text and kept in
 * the AudioState for later ones.
 */
#include "platform/audio/sound_sources.h"

#include <memory>
#include <utility>

#include "platform/os/speech_data.h"
#include "platform/platform.h"
#include "sound/sound_file.h"
#include "sound/speech.h"

namespace talpa {
namespace {

Result<std::unique_ptr<sound::Speech>> OpenSpeech(const std::string& voice) {
  return sound::Speech::Open(voice, os::SpeechDataFolder().value_or(std::string()));
}

}  // namespace

std::optional<sound::Sound> DecodeSoundFile(std::span<const uint8_t> bytes) {
  return sound::LoadSound(bytes);
}

std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text) {
  AudioState& a = p.audio;
  if (!a.speech && !a.speech_tried) {
    // Set before the attempt, so a voice that cannot be opened is tried and warned about once;
    // later texts return null at once.
    a.speech_tried = true;
    Result<std::unique_ptr<sound::Speech>> speech = OpenSpeech(p.config.voice);
    if (speech) {
      a.speech = std::move(*speech);
    } else {
      PrintWarning("no speech: " + speech.error().reason);
    }
  }
  if (!a.speech) return nullptr;
  return std::make_shared<const sound::Sound>(a.speech->Say(text));
}

// Opens an engine only to see whether it can; it is dropped on return.
Status VoiceAvailable(const std::string& voice) {
  if (Result<std::unique_ptr<sound::Speech>> speech = OpenSpeech(voice); !speech)
    return speech.error();
  return {};
}

}  // namespace talpa

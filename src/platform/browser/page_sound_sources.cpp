// The page sounds what talpa-web decoded and spoke for it: each sound file
// the presentation plays and each text it says lies in the page's files,
// decoded, under a hashed name (sound/packed_sound.h). A sound that was not
// packed stays silent.

#include "platform/audio/sound_sources.h"
#include "platform/os/file_system.h"
#include "platform/platform.h"
#include "sound/packed_sound.h"

namespace talpa {

namespace {

constexpr const char* kPackedSounds = "/talpa-sounds/";

std::optional<sound::Sound> ReadPacked(const std::string& name) {
  const auto bytes = ReadWholeFile(kPackedSounds + name, sound::kMaxFileBytes * 4);
  if (!bytes) return std::nullopt;
  return sound::DecodePackedSound(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

}  // namespace

std::optional<sound::Sound> DecodeSoundFile(std::span<const uint8_t> bytes) {
  return ReadPacked(sound::DecodedSoundName(bytes));
}

std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text) {
  auto sound = ReadPacked(sound::SpokenSoundName(p.config.voice, text));
  if (!sound) {
    if (!p.audio.speech_tried) PrintWarning("no speech: not spoken ahead");
    p.audio.speech_tried = true;
    return nullptr;
  }
  return std::make_shared<const sound::Sound>(std::move(*sound));
}

Status VoiceAvailable(const std::string& voice) {
  if (voice.empty()) return {};
  return Fail("a page speaks with the voice talpa-web spoke it in");
}

}  // namespace talpa

// The page sounds what talpa-web decoded and spoke for it: each sound file
// the presentation plays and each text it says lies in the page's files,
// decoded, under a hashed name (sound/packed_sound.h). A sound file that was
// not packed (the player page opens presentations itself) goes to the page's
// sound decoder, and a text not spoken ahead to its speech, modules of their
// own fetched on first use; where there are none, it stays silent.

#include <cstdlib>
#include <memory>

#include "platform/audio/sound_sources.h"
#include "platform/os/file_system.h"
#include "platform/platform.h"
#include "sound/packed_sound.h"

extern "C" {
// The sound decoder's answer for these bytes, packed, in memory the player
// frees, its length in *out_length; null for none. Waits while the decoder is
// fetched (Asyncify).
uint8_t* talpa_js_decode_sound(const uint8_t* bytes, int length, int* out_length);
// The same for the UTF-8 `text` spoken with `voice` ("" the default).
uint8_t* talpa_js_speak(const char* text, const char* voice, int* out_length);
}

namespace talpa {

namespace {

struct FreeBytes {
  void operator()(uint8_t* p) const { std::free(p); }
};

constexpr const char* kPackedSounds = "/talpa-sounds/";

std::optional<sound::Sound> ReadPacked(const std::string& name) {
  const auto bytes = ReadWholeFile(kPackedSounds + name, sound::kMaxFileBytes * 4);
  if (!bytes) return std::nullopt;
  return sound::DecodePackedSound(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

}  // namespace

std::optional<sound::Sound> DecodeSoundFile(std::span<const uint8_t> bytes) {
  if (auto packed = ReadPacked(sound::DecodedSoundName(bytes))) return packed;
  if (bytes.empty() || bytes.size() > sound::kMaxFileBytes) return std::nullopt;
  int length = 0;
  const std::unique_ptr<uint8_t, FreeBytes> decoded(
      talpa_js_decode_sound(bytes.data(), static_cast<int>(bytes.size()), &length));
  if (!decoded || length <= 0) return std::nullopt;
  return sound::DecodePackedSound(
      std::span<const uint8_t>(decoded.get(), static_cast<std::size_t>(length)));
}

std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text) {
  auto sound = ReadPacked(sound::SpokenSoundName(p.config.voice, text));
  if (!sound) {
    int length = 0;
    const std::unique_ptr<uint8_t, FreeBytes> spoken(
        talpa_js_speak(text.c_str(), p.config.voice.c_str(), &length));
    if (spoken && length > 0) {
      sound = sound::DecodePackedSound(
          std::span<const uint8_t>(spoken.get(), static_cast<std::size_t>(length)));
    }
  }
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

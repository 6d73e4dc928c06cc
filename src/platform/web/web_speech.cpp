// The page speaks what talpa-web spoke for it: each text the presentation can
// say, synthesised when the page was packed, lies in the page's files under
// its hashed name. A text that was not spoken ahead stays silent.
#include <cstdio>
#include <span>

#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/speech_voice.h"
#include "sound/spoken_sound.h"

namespace talpa {

namespace {
constexpr const char* kSpokenFolder = "/talpa-speech/";
}  // namespace

std::shared_ptr<const sound::Sound> SpokenText(Platform& p, const std::string& text) {
  const std::string path = kSpokenFolder + sound::SpokenSoundName(p.options.voice, text);
  const auto bytes = ReadWholeFile(path, sound::kMaxFileBytes);
  if (!bytes) {
    if (!p.audio.speech_tried) std::fprintf(stderr, "talpa: no speech: not spoken ahead\n");
    p.audio.speech_tried = true;
    return nullptr;
  }
  auto sound = sound::DecodeSpokenSound(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!sound) return nullptr;
  return std::make_shared<const sound::Sound>(std::move(*sound));
}

bool VoiceAvailable(const std::string& voice, std::string* error) {
  if (voice.empty()) return true;
  if (error) *error = "a page speaks with the voice talpa-web spoke it in";
  return false;
}

}  // namespace talpa

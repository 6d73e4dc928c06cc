#include "sound/speech.h"

#include <espeak-ng/speak_lib.h>

#include <string>
#include <string_view>
#include <vector>

namespace talpa::sound {
namespace {

struct Collector {
  std::vector<float> pcm;
  std::size_t max_frames = 0;
};

int OnSynth(short* wav, int count, espeak_EVENT* events) {
  if (events == nullptr) return 1;
  auto* out = static_cast<Collector*>(events->user_data);
  if (out == nullptr) return 1;
  for (int i = 0; wav != nullptr && i < count; ++i) out->pcm.push_back(wav[i] / 32768.0f);
  return out->pcm.size() >= out->max_frames ? 1 : 0;  // 1 stops the synthesis
}

constexpr const char* kDefaultVoice = "en";

// The names --voice takes (each voice file's name, which espeak-ng matches),
// so that a wrong one, or `--voice list`, shows them where no espeak-ng
// program is at hand to list them (Windows).
std::string VoiceNames() {
  std::string names;
  const espeak_VOICE** voices = espeak_ListVoices(nullptr);
  for (int i = 0; voices != nullptr && voices[i] != nullptr; ++i) {
    const std::string_view id = voices[i]->identifier ? voices[i]->identifier : "";
    const std::size_t slash = id.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? id : id.substr(slash + 1);
    // MBROLA voices need what this build leaves out; espeak-ng omits them
    // itself only where its folders are separated by '/'.
    if (file.empty() || id.starts_with("mb/") || id.starts_with("mb\\")) continue;
    if (!names.empty()) names += ' ';
    names += file;
  }
  return names;
}

}  // namespace

Result<std::unique_ptr<Speech>> Speech::Open(const std::string& voice,
                                             const std::string& data_folder) {
  // Synchronous: the samples come through the callback before Synth returns.
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0,
                                     data_folder.empty() ? nullptr : data_folder.c_str(),
                                     espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return Fail("espeak-ng could not be started (is espeak-ng-data installed?)");
  const std::string name = voice.empty() ? kDefaultVoice : voice;
  if (espeak_SetVoiceByName(name.c_str()) != EE_OK) {
    return Fail("unknown voice '" + name + "'; the voices: " + VoiceNames());
  }
  espeak_SetSynthCallback(&OnSynth);
  return std::unique_ptr<Speech>(new Speech(static_cast<uint32_t>(rate)));
}

// espeak-ng hangs in espeak_Terminate once it has been initialised twice, so
// it stays loaded until the process ends.
Sound Speech::Say(std::string_view text) {
  Sound sound;
  if (text.empty()) return sound;
  Collector collector;
  collector.max_frames = static_cast<std::size_t>(kMaxSpeechMs / 1000.0 * rate_hz_);
  const std::string z(text);
  espeak_Synth(z.c_str(), z.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collector);
  if (collector.pcm.size() > collector.max_frames) collector.pcm.resize(collector.max_frames);
  if (!collector.pcm.empty()) {
    sound.segments.push_back(
        {rate_hz_, std::make_shared<const std::vector<float>>(std::move(collector.pcm)), 0});
  }
  return sound;
}

}  // namespace talpa::sound

// The page's speech, a WebAssembly module of its own that the page fetches
// when a presentation first says a sentence it did not bring spoken: the
// native player's espeak-ng speech with its English voice data (preloaded
// into the module's files), answering with the samples in the form the
// page's player reads (sound/packed_sound.h).

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "sound/packed_sound.h"
#include "sound/speech.h"

namespace {

// espeak-ng keeps its state per process and cannot be started twice, so the
// module holds the one Speech it opened, in the voice it was first asked for.
struct Opened {
  std::unique_ptr<talpa::sound::Speech> speech;
  std::string voice;
  bool tried = false;
};
Opened& TheSpeech() {
  static Opened opened;
  return opened;
}

}  // namespace

extern "C" {

// The UTF-8 `text` spoken with `voice` ("" English), packed, in memory the
// page frees; its length in *out_length. Null when nothing is said (no such
// voice, a voice other than the first, text that says nothing).
EMSCRIPTEN_KEEPALIVE uint8_t* talpa_speech_say(const char* text, const char* voice,
                                               int* out_length) {
  *out_length = 0;
  Opened& o = TheSpeech();
  const std::string asked = voice ? voice : "";
  if (!o.tried) {
    o.tried = true;
    o.voice = asked;
    auto opened = talpa::sound::Speech::Open(asked, "/");
    if (opened) o.speech = std::move(*opened);
  }
  if (!o.speech || asked != o.voice || !text) return nullptr;
  const talpa::sound::Sound sound = o.speech->Say(text);
  if (sound.Empty()) return nullptr;
  const std::vector<uint8_t> packed = talpa::sound::EncodePackedSound(sound);
  auto* out = static_cast<uint8_t*>(std::malloc(packed.size()));
  if (!out) return nullptr;
  std::memcpy(out, packed.data(), packed.size());
  *out_length = static_cast<int>(packed.size());
  return out;
}

}  // extern "C"

// The page's sound decoder, a WebAssembly module of its own that the page
// fetches when a presentation first plays a sound file: the native player's
// own reading of sound files (its .VOC reader, libsndfile for the rest),
// answering with the sound in the form the page's player reads
// (sound/packed_sound.h). Bad bytes give nothing.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "sound/packed_sound.h"
#include "sound/sound_file.h"

extern "C" {

// The decoded sound of `length` bytes at `bytes`, in memory the page frees;
// its length in *out_length. Null when the bytes are no sound we read.
EMSCRIPTEN_KEEPALIVE uint8_t* talpa_sound_decode(const uint8_t* bytes, int length,
                                                 int* out_length) {
  *out_length = 0;
  if (!bytes || length <= 0) return nullptr;
  const auto sound =
      talpa::sound::LoadSound(std::span<const uint8_t>(bytes, static_cast<std::size_t>(length)));
  if (!sound || sound->Empty()) return nullptr;
  const std::vector<uint8_t> packed = talpa::sound::EncodePackedSound(*sound);
  auto* out = static_cast<uint8_t*>(std::malloc(packed.size()));
  if (!out) return nullptr;
  std::memcpy(out, packed.data(), packed.size());
  *out_length = static_cast<int>(packed.size());
  return out;
}

}  // extern "C"

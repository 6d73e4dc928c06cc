// The sound-file readers (.VOC by our own, the rest by libsndfile, the
// page's sounds decoded ahead) on
// arbitrary bytes, and the first moments of playing what they decode.
#include <cstdint>
#include <span>
#include <vector>

#include "sound/mixer.h"
#include "sound/packed_sound.h"
#include "sound/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The page's sounds decoded ahead are read from its files too.
  (void)talpa::sound::DecodePackedSound(std::span<const uint8_t>(data, size));
  auto sound = talpa::sound::LoadSound(std::span<const uint8_t>(data, size));
  if (!sound) return 0;
  talpa::sound::Mixer mixer;
  mixer.Play(std::make_shared<const talpa::sound::Sound>(std::move(*sound)), 0);
  std::vector<float> out(4800);
  for (int i = 0; i < 4; ++i) mixer.Render(out.data(), 4800, i * 100.0);
  return 0;
}

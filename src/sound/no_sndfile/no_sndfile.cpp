// The page carries no libsndfile: the sound files it plays were decoded when
// talpa-web packed it (sound/packed_sound.h), so these never read anything.
#include "sound/sndfile_decode.h"

namespace talpa::sound {

std::optional<Sound> DecodeWithSndfile(std::span<const uint8_t>) {
  return std::nullopt;
}

bool SndfileRecognises(std::span<const uint8_t>) {
  return false;
}

void DecodeRaw(std::span<const uint8_t>, RawCoding, int, std::size_t, std::vector<float>&) {}

}  // namespace talpa::sound

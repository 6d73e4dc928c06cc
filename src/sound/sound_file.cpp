/*
 * Offers the bytes to the .VOC reader first and hands what it declines to libsndfile; loading
 * refuses input above kMaxFileBytes before either decoder runs, and identifying decodes no
 * samples.
 */
#include "sound/sound_file.h"

#include "sound/sndfile_decode.h"
#include "sound/voc_reader.h"

namespace talpa::sound {

SoundFormat IdentifySound(std::span<const uint8_t> bytes) {
  if (LooksLikeVoc(bytes)) return SoundFormat::kVoc;
  if (bytes.size() > kMaxFileBytes) return SoundFormat::kUnknown;
  return SndfileRecognises(bytes) ? SoundFormat::kOther : SoundFormat::kUnknown;
}

std::optional<Sound> LoadSound(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxFileBytes) return std::nullopt;
  if (auto voc = ReadVoc(bytes)) return std::move(voc->sound);
  return DecodeWithSndfile(bytes);
}

}  // namespace talpa::sound

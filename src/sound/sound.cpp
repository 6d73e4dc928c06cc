/*
 * Adds up segment lengths and averages interleaved channels into mono.
 */
#include "sound/sound.h"

namespace talpa::sound {

double Sound::DurationMs() const {
  double ms = 0.0;
  for (const Segment& s : segments) ms += s.DurationMs();
  return ms;
}

std::vector<float> MixDown(const float* interleaved, std::size_t frames, int channels) {
  // One channel needs no averaging and is copied as it is.
  if (channels <= 1) return std::vector<float>(interleaved, interleaved + frames);
  std::vector<float> out(frames);
  // Dividing by the channel count keeps the mix within the range of its inputs: 0.5 and -0.25 give
  // 0.125.
  const float scale = 1.0f / static_cast<float>(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
    out[f] = sum * scale;
  }
  return out;
}

}  // namespace talpa::sound

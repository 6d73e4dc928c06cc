/*
 * Stores synthesised speech as a magic, a 32-bit rate and plain 16-bit samples, little-endian, and
 * turns it back into a Sound. The layout has no sample count: the decoder derives it from the
 * length of the input. A hash of voice and text gives the name a spoken text is stored under.
 */
#include "sound/spoken_sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace talpa::sound {
namespace {

constexpr std::array<char, 8> kMagic = {'T', 'A', 'L', 'P', 'A', 'S', 'P', '1'};
constexpr std::size_t kHeaderBytes = kMagic.size() + 4;

uint64_t Fnv1a(uint64_t h, std::string_view bytes) {
  for (const char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::string SpokenSoundName(std::string_view voice, std::string_view utf8_text) {
  uint64_t h = Fnv1a(14695981039346656037ull, voice);
  // Marks where the voice ends, so that moving a letter between voice and text changes the hashed
  // bytes.
  h = Fnv1a(h, std::string_view("\0", 1));
  h = Fnv1a(h, utf8_text);
  std::array<char, 24> name{};
  std::snprintf(name.data(), name.size(), "%016llx.spk", static_cast<unsigned long long>(h));
  return name.data();
}

std::vector<uint8_t> EncodeSpokenSound(const Sound& sound) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  // A sound without segments is written as the 12 header bytes alone, with rate 0.
  const uint32_t rate = sound.Empty() ? 0 : sound.segments.front().rate_hz;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(rate >> (8 * i)));
  for (const Segment& seg : sound.segments) {
    if (!seg.pcm || seg.rate_hz != rate) continue;  // speech is one segment at one rate
    // A sample of 1.0 scales to 32768 and is held at 32767, as it would otherwise wrap to a
    // negative value.
    for (const float v : *seg.pcm) {
      // The synthesiser's samples were s16 / 32768: back to them exactly.
      const auto s = static_cast<int16_t>(std::clamp(std::lround(v * 32768.0f), -32768l, 32767l));
      out.push_back(static_cast<uint8_t>(s & 0xFF));
      out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
  }
  return out;
}

std::optional<Sound> DecodeSpokenSound(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    return std::nullopt;
  }
  uint32_t rate = 0;
  for (int i = 0; i < 4; ++i) rate |= static_cast<uint32_t>(bytes[kMagic.size() + i]) << (8 * i);
  // An odd last byte is dropped: 15 bytes leave 3 after the header, which makes one frame.
  const std::size_t frames = (bytes.size() - kHeaderBytes) / 2;
  Sound sound;
  // Has to come before the rate check, because an empty sound carries rate 0 and would be refused
  // there.
  if (frames == 0) return sound;
  if (rate < kMinRateHz || rate > kMaxRateHz) return std::nullopt;
  // Longer input is cut to the limits, not rejected.
  const std::size_t kept =
      std::min({frames, kMaxDecodedFrames,
                static_cast<std::size_t>(kMaxSoundMs / 1000.0 * static_cast<double>(rate))});
  auto pcm = std::make_shared<std::vector<float>>(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const auto s =
        static_cast<int16_t>(bytes[kHeaderBytes + 2 * i] | (bytes[kHeaderBytes + 2 * i + 1] << 8));
    (*pcm)[i] = s / 32768.0f;
  }
  sound.segments.push_back({rate, std::move(pcm), 0});
  return sound;
}

}  // namespace talpa::sound

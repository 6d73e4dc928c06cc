#pragma once
// A decoded sound: mono float segments, each at its own rate, and an optional
// endless loop over the tail. Repeats share their samples, so a file that
// repeats a block a thousand times costs a thousand small entries, not copies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace talpa::sound {

// Limits on what hostile input can make us hold or play.
inline constexpr double kMaxSoundMs = 3'600'000.0;  // one hour of sound per file
// Samples held in memory per file, whatever their rate: an hour at 48 kHz
// (691 MB as floats). Silence and repeats cost none.
inline constexpr std::size_t kMaxDecodedFrames = 3600u * 48000u;
inline constexpr std::size_t kMaxSegments = 1 << 20;  // entries after expanding repeats
inline constexpr std::size_t kMaxFileBytes = 256u << 20;
inline constexpr uint32_t kMinRateHz = 1000;
inline constexpr uint32_t kMaxRateHz = 1'000'000;

struct Segment {
  uint32_t rate_hz = 0;
  std::shared_ptr<const std::vector<float>> pcm;  // null: silence
  uint64_t silence_frames = 0;

  uint64_t Frames() const { return pcm ? pcm->size() : silence_frames; }
  double DurationMs() const {
    return rate_hz ? static_cast<double>(Frames()) * 1000.0 / rate_hz : 0.0;
  }
};

struct Sound {
  std::vector<Segment> segments;
  // Segments from this index on repeat until the player is stopped.
  std::optional<std::size_t> loop_from;

  // One pass through every segment (an endless loop counted once).
  double DurationMs() const;
  bool Endless() const { return loop_from.has_value(); }
  bool Empty() const { return segments.empty(); }
};

// Averages interleaved channels into one.
std::vector<float> MixDown(const float* interleaved, std::size_t frames, int channels);

}  // namespace talpa::sound

#pragma once
// One mixer for everything the run sounds: the speaker's square wave and any
// number of sound voices (files, speech), at 48 kHz mono, with a volume that
// glides to its new level. Changes carry time stamps on the run's clock and
// take effect at their sample, so the same run mixes the same samples.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "sound/sound.h"
#include "sound/speaker_wave.h"
#include "sound/voice.h"

namespace talpa::sound {

inline constexpr int kMixRate = 48000;
inline constexpr int kDefaultVolume = 80;

// The gain for a volume 0..100 (squared: even steps sound even).
float VolumeGain(int volume, bool muted);

class Mixer {
 public:
  Mixer() : speaker_(kMixRate) {}

  void Tone(uint32_t hz, double at_ms);
  void Play(std::shared_ptr<const Sound> sound, double at_ms);
  // Fades out every sound (not the speaker).
  void StopSounds(double at_ms);
  void SetVolume(int volume, bool muted, double at_ms);

  // Fills `out` (overwriting); sample i is the sound at start_ms + i / 48 ms.
  void Render(float* out, int frames, double start_ms);

  // Nothing sounds and nothing is waiting to: the output is silence until
  // the next change.
  bool Quiet() const;

 private:
  enum class Kind { kTone, kPlay, kStop, kVolume };
  struct Change {
    Kind kind;
    double at_ms;
    uint32_t hz = 0;
    std::shared_ptr<const Sound> sound;
    float gain = 0.0f;
  };
  void Queue(Change change);
  void Apply(const Change& change);
  void MixSpan(float* out, int frames);

  std::deque<Change> pending_;
  SpeakerWave speaker_;
  std::vector<std::unique_ptr<Voice>> voices_;
  float gain_ = VolumeGain(kDefaultVolume, false);
  float target_gain_ = gain_;
};

// The device's view: buffers asked for on a clock that jitters. Each buffer
// plays what was stamped one delay earlier, so changes keep their spacing.
class LiveClock {
 public:
  static constexpr double kDelayMs = 12.0;
  // The time of the buffer's first sample, for a buffer asked at `now_ms`.
  double BufferStart(int frames, double now_ms);

 private:
  bool anchored_ = false;
  double anchor_ms_ = 0.0;
  uint64_t anchor_sample_ = 0;
  uint64_t rendered_ = 0;
};

}  // namespace talpa::sound

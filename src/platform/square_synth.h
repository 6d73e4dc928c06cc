#pragma once
// The speaker as sound: a band-limited square wave at the frequency the timer
// divisor gives, with tone changes placed at their time stamps. Pure: the
// audio callback drives it, and so can a test.

#include <cstdint>
#include <deque>

namespace talpa {

inline constexpr uint32_t kTimerHz = 1193182;
inline constexpr int kSynthRate = 48000;

// The frequency the speaker really plays for a requested `hz`: the timer
// divisor is 1193182 / hz in 16 bits (0 counts as 65536). 0 stays silence.
double SpeakerFrequency(uint32_t hz);

class SquareSynth {
 public:
  // The tone `hz` (0: silence) from `at_ms` on; times on the caller's clock.
  void Queue(uint32_t hz, uint64_t at_ms);
  // Fills `frames` mono samples. `now_ms` is the caller's clock when the
  // buffer is asked for; the buffer plays what was queued one buffer delay
  // earlier, so changes keep their spacing even when callbacks jitter.
  void Render(float* out, int frames, uint64_t now_ms);

  static constexpr float kAmplitude = 0.2f;
  static constexpr double kDelayMs = 12.0;

 private:
  struct Change {
    uint32_t hz = 0;
    uint64_t at_ms = 0;
  };
  void Apply(uint32_t hz);

  std::deque<Change> pending_;
  double phase_ = 0.0;      // 0..1, high for the first half
  double increment_ = 0.0;  // cycles per sample; 0 when silent
  bool anchored_ = false;
  double anchor_ms_ = 0.0;
  uint64_t anchor_sample_ = 0;
  uint64_t rendered_ = 0;
};

}  // namespace talpa

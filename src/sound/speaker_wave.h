#pragma once
// The PC speaker as sound: a band-limited square wave at the frequency the
// timer divisor gives, with short ramps where it starts and stops.

#include <cstdint>

namespace talpa::sound {

inline constexpr uint32_t kTimerHz = 1193182;

// The frequency the speaker really plays for a requested `hz`: the timer
// divisor is 1193182 / hz in 16 bits (0 counts as 65536). 0 stays silence.
double SpeakerFrequency(uint32_t hz);

class SpeakerWave {
 public:
  static constexpr float kAmplitude = 0.2f;
  // Long enough to take the click out of a start or stop, short enough to
  // keep a key click a click.
  static constexpr int kRampFrames = 24;

  explicit SpeakerWave(int rate_hz) : rate_hz_(rate_hz) {}
  // The tone `hz` (0: silence) from the next sample on.
  void Set(uint32_t hz);
  // Adds `frames` samples to `out`.
  void MixInto(float* out, int frames);
  // Sounding or ramping down.
  bool Active() const { return target_ > 0.0f || level_ > 0.0f; }

 private:
  int rate_hz_;
  double phase_ = 0.0;      // 0..1, high for the first half
  double increment_ = 0.0;  // cycles per sample
  float level_ = 0.0f;      // the ramp, 0..1
  float target_ = 0.0f;
};

}  // namespace talpa::sound

#include "sound/speaker_wave.h"

#include <cmath>

namespace talpa::sound {
namespace {

// The residual of a band-limited step (two-sample polynomial), `t` the phase
// since the edge in cycles and `dt` the phase step of one sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Above this the tone is inaudible, and a square wave would only alias.
constexpr double kHighestAudibleHz = 20000.0;

}  // namespace

double SpeakerFrequency(uint32_t hz) {
  if (hz == 0) return 0.0;
  uint32_t divisor = (kTimerHz / hz) & 0xFFFFu;
  if (divisor == 0) divisor = 0x10000u;
  return static_cast<double>(kTimerHz) / divisor;
}

void SpeakerWave::Set(uint32_t hz) {
  const double f = SpeakerFrequency(hz);
  if (f > 0.0 && f < kHighestAudibleHz) {
    if (level_ <= 0.0f) phase_ = 0.0;  // a tone starts at its rising edge
    increment_ = f / rate_hz_;
    target_ = 1.0f;
  } else {
    target_ = 0.0f;  // the last tone rings down on its own frequency
  }
}

void SpeakerWave::MixInto(float* out, int frames) {
  constexpr float kRampStep = 1.0f / kRampFrames;
  for (int i = 0; i < frames; ++i) {
    if (level_ < target_) {
      level_ = level_ + kRampStep > target_ ? target_ : level_ + kRampStep;
    } else if (level_ > target_) {
      level_ = level_ - kRampStep < target_ ? target_ : level_ - kRampStep;
    }
    if (level_ <= 0.0f && target_ <= 0.0f) return;
    const double dt = increment_;
    double v = phase_ < 0.5 ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    // fmod(phase_ + 0.5, 1.0) to the bit, without the library call that
    // was a third of an export's time on screens of tones.
    double half = phase_ + 0.5;
    if (half >= 1.0) half -= 1.0;
    v -= PolyBlep(half, dt);
    out[i] += static_cast<float>(v) * kAmplitude * level_;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

}  // namespace talpa::sound

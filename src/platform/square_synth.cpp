#include "platform/square_synth.h"

#include <cmath>

namespace talpa {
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
// Callbacks further off the sample clock than this start a new time base
// (the device stalled or the machine slept).
constexpr double kResyncMs = 60.0;

}  // namespace

double SpeakerFrequency(uint32_t hz) {
  if (hz == 0) return 0.0;
  uint32_t divisor = (kTimerHz / hz) & 0xFFFFu;
  if (divisor == 0) divisor = 0x10000u;
  return static_cast<double>(kTimerHz) / divisor;
}

void SquareSynth::Queue(uint32_t hz, uint64_t at_ms) {
  // Keep the queue bounded even if the device never asks for samples.
  if (pending_.size() >= 4096) pending_.pop_front();
  pending_.push_back({hz, at_ms});
}

void SquareSynth::Apply(uint32_t hz) {
  const double f = SpeakerFrequency(hz);
  const bool was_silent = increment_ <= 0.0;
  increment_ = (f > 0.0 && f < kHighestAudibleHz) ? f / kSynthRate : 0.0;
  if (was_silent) phase_ = 0.0;  // a tone starts at its rising edge
}

void SquareSynth::Render(float* out, int frames, uint64_t now_ms) {
  const double ms_per_sample = 1000.0 / kSynthRate;
  double expected_ms = anchor_ms_ + static_cast<double>(rendered_ - anchor_sample_) * ms_per_sample;
  if (!anchored_ || std::fabs(expected_ms - static_cast<double>(now_ms)) > kResyncMs) {
    anchored_ = true;
    anchor_ms_ = static_cast<double>(now_ms);
    anchor_sample_ = rendered_;
    expected_ms = anchor_ms_;
  }
  const double start_ms = expected_ms - kDelayMs;
  for (int i = 0; i < frames; ++i) {
    const double t_ms = start_ms + i * ms_per_sample;
    while (!pending_.empty() && static_cast<double>(pending_.front().at_ms) <= t_ms) {
      Apply(pending_.front().hz);
      pending_.pop_front();
    }
    if (increment_ <= 0.0) {
      out[i] = 0.0f;
      continue;
    }
    const double dt = increment_;
    double v = phase_ < 0.5 ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    v -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
    out[i] = static_cast<float>(v) * kAmplitude;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  rendered_ += static_cast<uint64_t>(frames);
}

}  // namespace talpa

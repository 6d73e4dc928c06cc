/*
 * Mixes the speaker and the sound voices into one buffer, with changes applied at their time
 * stamps. The public calls only queue changes; Render takes them off in order, applies each at its
 * sample and has MixSpan produce the stretch up to the next one. LiveClock supplies start times
 * that advance by the samples rendered, so that a device's uneven requests do not shift the
 * changes.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace talpa::sound {
namespace {

constexpr double kMsPerFrame = 1000.0 / kMixRate;
// The volume glides over about 10 ms: no step to click.
constexpr float kGainStep = 1.0f / 480.0f;
// Buffers further off the sample clock than this start a new time base (the
// device was paused or stalled, or the machine slept).
constexpr double kResyncMs = 60.0;

}  // namespace

// Volume 80 gives 0.64; values outside 0 to 100 are clamped.
float VolumeGain(int volume, bool muted) {
  if (muted) return 0.0f;
  const float v = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
  return v * v;
}

// Keeps the queue sorted by time, which Render relies on as it looks only at the front.
void Mixer::Queue(Change change) {
  // The clock never runs backwards; a change stamped earlier plays at once.
  if (!pending_.empty()) change.at_ms = std::max(change.at_ms, pending_.back().at_ms);
  pending_.push_back(std::move(change));
}

void Mixer::Tone(uint32_t hz, double at_ms) {
  Queue({Kind::kTone, at_ms, hz, nullptr, 0.0f});
}

void Mixer::Play(std::shared_ptr<const Sound> sound, double at_ms) {
  // A missing or empty sound is dropped here, so Apply can build a Voice without checking.
  if (!sound || sound->Empty()) return;
  Queue({Kind::kPlay, at_ms, 0, std::move(sound), 0.0f});
}

void Mixer::StopSounds(double at_ms) {
  Queue({Kind::kStop, at_ms, 0, nullptr, 0.0f});
}

void Mixer::SetVolume(int volume, bool muted, double at_ms) {
  Queue({Kind::kVolume, at_ms, 0, nullptr, VolumeGain(volume, muted)});
}

void Mixer::Apply(const Change& change) {
  switch (change.kind) {
    case Kind::kTone:
      speaker_.Set(change.hz);
      break;
    case Kind::kPlay:
      voices_.push_back(std::make_unique<Voice>(change.sound, kMixRate));
      break;
    case Kind::kStop:
      // Stopped voices stay in the list to fade; MixSpan removes them once they are done.
      for (auto& v : voices_) v->Stop();
      break;
    case Kind::kVolume:
      target_gain_ = change.gain;
      // Nothing to glide over in silence: the next sound starts at the level.
      if (voices_.empty() && !speaker_.Active()) gain_ = target_gain_;
      break;
  }
}

bool Mixer::Quiet() const {
  return pending_.empty() && voices_.empty() && !speaker_.Active();
}

// A buffer is cut at each change. With a change 1 ms after start_ms, frames 0 to 47 are mixed
// first, then the change is applied and mixing goes on from frame 48.
void Mixer::Render(float* out, int frames, double start_ms) {
  int i = 0;
  while (i < frames) {
    const double t_ms = start_ms + i * kMsPerFrame;
    while (!pending_.empty() && pending_.front().at_ms <= t_ms) {
      Apply(pending_.front());
      pending_.pop_front();
    }
    int end = frames;
    if (!pending_.empty()) {
      // Rounding up keeps a change from playing early. The lower clamp of i + 1 guarantees
      // progress even if rounding lands on the current frame.
      const double next = std::ceil((pending_.front().at_ms - start_ms) / kMsPerFrame);
      end = static_cast<int>(
          std::clamp(next, static_cast<double>(i + 1), static_cast<double>(frames)));
    }
    MixSpan(out + i, end - i);
    i = end;
  }
}

void Mixer::MixSpan(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  speaker_.MixInto(out, frames);
  for (auto& v : voices_) v->MixInto(out, frames);
  std::erase_if(voices_, [](const std::unique_ptr<Voice>& v) { return v->Done(); });
  for (int i = 0; i < frames; ++i) {
    // The gain moves by at most 1/480 a frame, and min and max stop it exactly on the target
    // instead of swinging around it.
    if (gain_ < target_gain_) {
      gain_ = std::min(target_gain_, gain_ + kGainStep);
    } else if (gain_ > target_gain_) {
      gain_ = std::max(target_gain_, gain_ - kGainStep);
    }
    // Several voices can add up beyond full scale, so the sum is clamped after the gain.
    out[i] = std::clamp(out[i] * gain_, -1.0f, 1.0f);
  }
}

// Start times come from the count of rendered frames, not from now_ms. Buffers of 480 frames asked
// at 1000, 1013 and 1019 ms start at 988, 998 and 1008. A gap of over 60 ms sets a new anchor at
// now_ms.
double LiveClock::BufferStart(int frames, double now_ms) {
  double expected_ms = anchor_ms_ + static_cast<double>(rendered_ - anchor_sample_) * kMsPerFrame;
  if (!anchored_ || std::fabs(expected_ms - now_ms) > kResyncMs) {
    anchored_ = true;
    anchor_ms_ = now_ms;
    anchor_sample_ = rendered_;
    expected_ms = anchor_ms_;
  }
  rendered_ += static_cast<uint64_t>(std::max(frames, 0));
  return expected_ms - kDelayMs;
}

}  // namespace talpa::sound

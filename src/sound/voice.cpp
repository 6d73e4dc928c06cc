/*
 * Plays a Sound through a single mono libsamplerate converter. MixInto asks Pull for output and
 * applies the fades to it; Pull feeds the converter piece by piece, with NextSegment choosing what
 * follows. Before a change of rate, and at the end, Pull drains the converter and resets it, so
 * the ratio stays the same between resets.
 */
#include "sound/voice.h"

#include <samplerate.h>

#include <algorithm>

namespace talpa::sound {
namespace {

// Also the length of zeros_, so silence of any length can be fed from that buffer.
constexpr long kChunkFrames = 4096;

}  // namespace

void Voice::SrcDeleter::operator()(SRC_STATE* s) const {
  src_delete(s);
}

Voice::Voice(std::shared_ptr<const Sound> sound, int out_rate_hz)
    : sound_(std::move(sound)), out_rate_hz_(out_rate_hz), zeros_(kChunkFrames, 0.0f) {
  int error = 0;
  src_.reset(src_new(SRC_SINC_FASTEST, 1, &error));
  done_ = !src_ || !sound_ || sound_->Empty();
}

Voice::~Voice() = default;

void Voice::Stop() {
  // A second call leaves a running fade alone.
  if (fade_out_left_ < 0) fade_out_left_ = kFadeOutFrames;
}

bool Voice::NextSegment() {
  frame_ = 0;
  if (++segment_ < sound_->segments.size()) return true;
  // Without a loop start inside the list, the sound ends here.
  if (!sound_->loop_from || *sound_->loop_from >= sound_->segments.size()) return false;
  segment_ = *sound_->loop_from;
  return true;
}

int Voice::Pull(float* dst, int frames) {
  int produced = 0;
  int stalls = 0;
  while (produced < frames && !done_) {
    SRC_DATA d{};
    d.data_out = dst + produced;
    d.output_frames = frames - produced;
    if (draining_) {
      // input_frames stays 0 from d{}, so this only flushes what the converter still holds.
      d.data_in = zeros_.data();
      d.end_of_input = 1;
      d.src_ratio = static_cast<double>(out_rate_hz_) / src_rate_hz_;
      if (src_process(src_.get(), &d) != 0) d.output_frames_gen = 0;
      produced += static_cast<int>(d.output_frames_gen);
      if (d.output_frames_gen == 0) {
        src_reset(src_.get());
        draining_ = false;
        // Zero lets the next segment set its own rate.
        src_rate_hz_ = 0;
        done_ = input_done_;
      }
      continue;
    }
    const Segment& seg = sound_->segments[segment_];
    if (seg.rate_hz != src_rate_hz_) {
      if (src_rate_hz_ != 0) {
        draining_ = true;  // the old rate's tail first
        continue;
      }
      src_rate_hz_ = seg.rate_hz;
    }
    const uint64_t left = seg.Frames() - frame_;
    d.data_in = seg.pcm ? seg.pcm->data() + frame_ : zeros_.data();
    d.input_frames = static_cast<long>(std::min<uint64_t>(left, kChunkFrames));
    // Output over input: 22050 Hz played at 44100 Hz gives 2.0.
    d.src_ratio = static_cast<double>(out_rate_hz_) / seg.rate_hz;
    if (src_process(src_.get(), &d) != 0) {
      done_ = true;
      break;
    }
    // The converter may take less than it was offered; the rest is offered again on the next turn.
    frame_ += static_cast<uint64_t>(d.input_frames_used);
    produced += static_cast<int>(d.output_frames_gen);
    if (frame_ >= seg.Frames() && !NextSegment()) {
      input_done_ = true;
      draining_ = true;
    }
    // The resampler always takes input or gives output; never spin if not.
    stalls = (d.input_frames_used == 0 && d.output_frames_gen == 0) ? stalls + 1 : 0;
    if (stalls > 4) done_ = true;
  }
  return produced;
}

void Voice::MixInto(float* out, int frames) {
  if (done_ || frames <= 0) return;
  scratch_.resize(static_cast<std::size_t>(frames));
  const int n = Pull(scratch_.data(), frames);
  for (int i = 0; i < n; ++i) {
    float gain = 1.0f;
    if (faded_in_ < kFadeInFrames) gain = static_cast<float>(faded_in_++) / kFadeInFrames;
    if (fade_out_left_ >= 0) {
      if (fade_out_left_ == 0) {
        done_ = true;
        break;
      }
      // Runs from 240/240 down to 1/240; the sample after that ends the voice.
      gain *= static_cast<float>(fade_out_left_--) / kFadeOutFrames;
    }
    out[i] += scratch_[static_cast<std::size_t>(i)] * gain;
  }
}

}  // namespace talpa::sound

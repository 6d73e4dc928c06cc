#pragma once
// One sound playing: its segments resampled to the mixer's rate on the fly
// (libsamplerate), faded in at the start and out when stopped.

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/sound.h"

typedef struct SRC_STATE_tag SRC_STATE;

namespace talpa::sound {

class Voice {
 public:
  static constexpr int kFadeInFrames = 96;    // 2 ms at 48 kHz
  static constexpr int kFadeOutFrames = 240;  // 5 ms

  Voice(std::shared_ptr<const Sound> sound, int out_rate_hz);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Adds up to `frames` samples to `out`; fewer once the sound has ended.
  void MixInto(float* out, int frames);
  // Fades out and ends.
  void Stop();
  bool Done() const { return done_; }

 private:
  // Resampled samples into `dst`; fewer than `frames` only at the end.
  int Pull(float* dst, int frames);
  // Moves on to the next segment (or the loop's start); false at the end.
  bool NextSegment();

  struct SrcDeleter {
    void operator()(SRC_STATE* s) const;
  };

  std::shared_ptr<const Sound> sound_;
  int out_rate_hz_;
  std::unique_ptr<SRC_STATE, SrcDeleter> src_;
  uint32_t src_rate_hz_ = 0;  // the rate the resampler is fed at
  std::size_t segment_ = 0;
  uint64_t frame_ = 0;     // within the segment
  bool draining_ = false;  // feeding the resampler's tail before a rate change or the end
  bool input_done_ = false;
  bool done_ = false;
  int faded_in_ = 0;
  int fade_out_left_ = -1;  // -1: not stopping
  std::vector<float> zeros_;
  std::vector<float> scratch_;
};

}  // namespace talpa::sound

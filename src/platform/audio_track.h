#pragma once
// A run's sound mixed on the run's own clock into a WAV file: the same
// changes as the device gets, rendered up to each moment the clock reaches,
// so a headless run writes the same track every time.

#include <memory>
#include <string>

#include "platform/wav_writer.h"
#include "sound/mixer.h"

namespace talpa {

class AudioTrack {
 public:
  static std::unique_ptr<AudioTrack> Create(const std::string& path, std::string* error);

  sound::Mixer& mixer() { return mixer_; }
  // Mixes and writes everything up to `now_ms`.
  void AdvanceTo(double now_ms);
  // Writes up to `end_ms` and completes the file; false on a write error.
  bool Finish(double end_ms);

 private:
  explicit AudioTrack(std::unique_ptr<WavWriter> writer) : writer_(std::move(writer)) {}
  sound::Mixer mixer_;
  std::unique_ptr<WavWriter> writer_;
  uint64_t written_frames_ = 0;
  std::vector<float> buffer_;
};

}  // namespace talpa

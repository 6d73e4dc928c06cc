#pragma once
// A run's sound mixed on the run's own clock into a WAV file: the same
// changes as the device gets, rendered up to each moment the clock reaches,
// so a headless run writes the same track every time.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/output/wav_writer.h"
#include "sound/mixer.h"

namespace talpa {

// An exported screen plays, and its track holds, at most this much of the
// screen's clock: a few bytes of a repeated silence block could otherwise ask
// for hours of samples, hundreds of MB a screen.
inline constexpr uint32_t kScreenTrackLimitMs = 10 * 60 * 1000;

class AudioTrack {
 public:
  // The track of a new file, or why the file cannot be made.
  static Result<std::unique_ptr<AudioTrack>> Create(const std::string& path);
  // The file is made only once something other than silence is mixed, or at
  // a Finish that keeps it: most exported screens sound nothing, and making
  // and removing a file for each costs more than playing it.
  static std::unique_ptr<AudioTrack> CreateOnSound(const std::string& path);

  sound::Mixer& mixer() { return mixer_; }
  // Mixes and writes everything up to `now_ms`.
  void AdvanceTo(double now_ms);
  // Writes up to `end_ms` and completes the file; false on a write error.
  // Without `keep`, no file need be made (the caller removes one that was).
  bool Finish(double end_ms, bool keep = true);
  // Its file was made, or its making tried (what is left of it is the caller's
  // to remove); false: the track never touched the folder.
  bool FileTried() const { return file_tried_; }

 private:
  explicit AudioTrack(std::unique_ptr<WavWriter> writer)
      : writer_(std::move(writer)), file_tried_(true) {}
  explicit AudioTrack(std::string path) : path_(std::move(path)), waiting_(true) {}
  // Makes the file of a CreateOnSound track, with the silence mixed so far.
  bool Open();

  sound::Mixer mixer_;
  std::unique_ptr<WavWriter> writer_;
  std::string path_;
  bool waiting_ = false;  // CreateOnSound: the file is not made yet
  bool file_tried_ = false;
  uint64_t silent_frames_ = 0;  // mixed while waiting, all silence
  uint64_t written_frames_ = 0;
  std::vector<float> buffer_;
};

}  // namespace talpa

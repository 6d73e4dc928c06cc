#pragma once
// The run's audio track: 48 kHz 16-bit mono WAV, written as it is mixed
// (libsndfile fills in the sizes when it closes; the browser build, which has
// no libsndfile, writes the few header fields itself: web/web_wav_writer.cpp).

#include <memory>
#include <string>

#include "base/result.h"

namespace talpa {

class WavWriter {
 public:
  // The writer of a new file, or why it cannot be created.
  static Result<std::unique_ptr<WavWriter>> Create(const std::string& path, int rate_hz);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Appends mono samples (-1..1).
  bool Write(const float* samples, std::size_t frames);
  // Completes the file and gives it its name; false when it could not be
  // written whole (nothing is left then).
  bool Close();

 private:
  struct File;  // the open file, as the build writes it (closed when destroyed)
  WavWriter(std::unique_ptr<File> file, std::string path, std::string temp);
  std::unique_ptr<File> file_;
  std::string path_;  // the name the file gets once whole
  std::string temp_;  // the name it is written under
  bool failed_ = false;
};

}  // namespace talpa

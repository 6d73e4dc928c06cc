#pragma once
// The run's audio track: 48 kHz 16-bit mono WAV, written as it is mixed
// (libsndfile fills in the sizes when it closes).

#include <memory>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace talpa {

class WavWriter {
 public:
  // Nothing when the file cannot be created; `error` then says why.
  static std::unique_ptr<WavWriter> Create(const std::string& path, int rate_hz,
                                           std::string* error);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Appends mono samples (-1..1).
  bool Write(const float* samples, std::size_t frames);
  // Completes the file and gives it its name; false when it could not be
  // written whole (nothing is left then).
  bool Close();

 private:
  struct Closer {
    void operator()(SNDFILE* f) const;
  };
  WavWriter(SNDFILE* file, std::string path, std::string temp)
      : file_(file), path_(std::move(path)), temp_(std::move(temp)) {}
  std::unique_ptr<SNDFILE, Closer> file_;
  std::string path_;  // the name the file gets once whole
  std::string temp_;  // the name it is written under
  bool failed_ = false;
};

}  // namespace talpa

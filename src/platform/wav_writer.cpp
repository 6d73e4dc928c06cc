/*
 * Streams mono float samples into a 16-bit PCM WAV through libsndfile, remembering a failed write
 * or close in failed_ so that Close() answers for the whole file.
 */
#include "platform/wav_writer.h"

#include <sndfile.h>

namespace talpa {

void WavWriter::Closer::operator()(SNDFILE* f) const {
  sf_close(f);
}

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& path, int rate_hz,
                                             std::string* error) {
  SF_INFO info{};
  info.samplerate = rate_hz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (f == nullptr) {
    // There is no handle to ask after a failed open; null asks for the library's own last error.
    if (error) *error = sf_strerror(nullptr);
    return nullptr;
  }
  // Floats past full scale clip instead of wrapping round.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return std::unique_ptr<WavWriter>(new WavWriter(f));
}

WavWriter::~WavWriter() {
  Close();
}

bool WavWriter::Write(const float* samples, std::size_t frames) {
  if (file_ == nullptr) return false;
  const auto n = static_cast<sf_count_t>(frames);
  // A short count sticks: later calls still write but return false.
  if (sf_writef_float(file_.get(), samples, n) != n) failed_ = true;
  return !failed_;
}

bool WavWriter::Close() {
  if (file_ == nullptr) return !failed_;
  // release() empties file_, so a second Close() or the destructor cannot close the handle again.
  if (sf_close(file_.release()) != 0) failed_ = true;
  return !failed_;
}

}  // namespace talpa

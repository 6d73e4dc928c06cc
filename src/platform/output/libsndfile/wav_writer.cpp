#include "platform/output/wav_writer.h"

#include <sndfile.h>

#include <cstdio>

#include "platform/os/os.h"

namespace talpa {

struct WavWriter::File {
  explicit File(SNDFILE* f) : sf(f) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (sf) sf_close(sf);
  }
  SNDFILE* sf;
};

WavWriter::WavWriter(std::unique_ptr<File> file, std::string path, std::string temp)
    : file_(std::move(file)), path_(std::move(path)), temp_(std::move(temp)) {}

Result<std::unique_ptr<WavWriter>> WavWriter::Create(const std::string& path, int rate_hz) {
  SF_INFO info{};
  info.samplerate = rate_hz;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // Written under a temporary name beside the file and renamed once whole,
  // so that a full disk never leaves half a track under the name.
  Result<os::FileBeside> temp = os::CreateFileBeside(path);
  if (!temp) return temp.error();
  // libsndfile closes the descriptor with the file, even when it refuses it.
  SNDFILE* f = sf_open_fd(temp->fd, SFM_WRITE, &info, SF_TRUE);
  if (f == nullptr) {
    Error refused{sf_strerror(nullptr)};
    os::RemoveFile(temp->path);
    return refused;
  }
  // Floats past full scale clip instead of wrapping round.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return std::unique_ptr<WavWriter>(
      new WavWriter(std::make_unique<File>(f), path, std::move(temp->path)));
}

WavWriter::~WavWriter() {
  Close();
}

bool WavWriter::Write(const float* samples, std::size_t frames) {
  if (file_ == nullptr) return false;
  const auto n = static_cast<sf_count_t>(frames);
  if (sf_writef_float(file_->sf, samples, n) != n) failed_ = true;
  return !failed_;
}

bool WavWriter::Close() {
  if (file_ == nullptr) return !failed_;
  const std::unique_ptr<File> file = std::move(file_);
  if (sf_close(file->sf) != 0) failed_ = true;
  file->sf = nullptr;
  if (!failed_ && !os::RenameReplacing(temp_, path_)) failed_ = true;
  if (failed_) os::RemoveFile(temp_);
  return !failed_;
}

}  // namespace talpa

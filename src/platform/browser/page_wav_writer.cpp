// The page's audio track (?audio-out) without libsndfile: a 16-bit mono WAV
// whose header sizes are filled in when it closes, the samples converted as
// libsndfile converts them with clipping on, so that the page's track and the
// native one hold the same numbers.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/output/wav_writer.h"

namespace talpa {

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Header(int rate_hz, uint32_t data_bytes) {
  std::vector<uint8_t> h;
  const auto tag = [&](const char* t) { h.insert(h.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the header's 44 bytes, hence 36.
  PutLe(h, 36 + data_bytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(h, 16, 4);
  PutLe(h, 1, 2);  // PCM
  PutLe(h, 1, 2);  // mono
  PutLe(h, static_cast<uint32_t>(rate_hz), 4);
  PutLe(h, static_cast<uint32_t>(rate_hz) * 2, 4);
  PutLe(h, 2, 2);
  PutLe(h, 16, 2);
  tag("data");
  PutLe(h, data_bytes, 4);
  return h;
}

// Scales to the full 32-bit range and keeps the top 16 bits: 0.5 becomes 1073741824, then 16384.
// The shift rounds down, so -0.00001 gives -1, not 0.
int16_t ToSample(float v) {
  const float scaled = v * 2147483648.0f;
  // As a float, 2147483647 rounds up to 2147483648, so 1.0 is caught here before the cast to
  // int32_t could overflow.
  if (scaled >= 2147483647.0f) return 32767;
  if (scaled <= -2147483648.0f) return -32768;
  return static_cast<int16_t>(static_cast<int32_t>(std::lrintf(scaled)) >> 16);
}

}  // namespace

struct WavWriter::File {
  explicit File(std::FILE* f, int rate) : file(f), rate_hz(rate) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (file) std::fclose(file);
  }
  std::FILE* file;
  int rate_hz;
  uint64_t data_bytes = 0;
};

WavWriter::WavWriter(std::unique_ptr<File> file, std::string path, std::string temp)
    : file_(std::move(file)), path_(std::move(path)), temp_(std::move(temp)) {}

Result<std::unique_ptr<WavWriter>> WavWriter::Create(const std::string& path, int rate_hz) {
  // The temporary file lies beside the target, so the rename in Close stays within one folder.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    // The message is taken before close(), which may change errno.
    Error failed{std::strerror(errno)};
    if (fd >= 0) ::close(fd);
    return failed;
  }
  // Zero sizes hold the place, so the samples already start at their final offset.
  const std::vector<uint8_t> header = Header(rate_hz, 0);
  std::fwrite(header.data(), 1, header.size(), f);
  return std::unique_ptr<WavWriter>(
      new WavWriter(std::make_unique<File>(f, rate_hz), path, std::move(temp)));
}

WavWriter::~WavWriter() {
  Close();
}

bool WavWriter::Write(const float* samples, std::size_t frames) {
  if (file_ == nullptr) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto s = static_cast<uint16_t>(ToSample(samples[i]));
    bytes.push_back(static_cast<uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<uint8_t>(s >> 8));
  }
  // A short write marks the file as failed for good: later writes return false and Close removes
  // it.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_->file) != bytes.size()) failed_ = true;
  file_->data_bytes += bytes.size();
  return !failed_;
}

// Renames only after the header is rewritten and the stream closed without error, so an unfinished
// file does not replace the target. A repeated call, as from the destructor, just returns the
// first outcome.
bool WavWriter::Close() {
  if (file_ == nullptr) return !failed_;
  const std::unique_ptr<File> file = std::move(file_);
  // The cap leaves room for the 36 that Header adds: 0xFFFFFFD0 + 36 is 0xFFFFFFF4, still 32 bits.
  const std::vector<uint8_t> header = Header(
      file->rate_hz, static_cast<uint32_t>(std::min<uint64_t>(file->data_bytes, 0xFFFFFFD0u)));
  if (std::fseek(file->file, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file->file) != header.size()) {
    failed_ = true;
  }
  if (std::fclose(file->file) != 0) failed_ = true;
  // Keeps File's destructor from closing the stream again.
  file->file = nullptr;
  if (!failed_ && std::rename(temp_.c_str(), path_.c_str()) != 0) failed_ = true;
  if (failed_) std::remove(temp_.c_str());
  return !failed_;
}

}  // namespace talpa

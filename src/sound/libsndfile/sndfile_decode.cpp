/*
 * Decodes whole sound files and headerless samples that lie in memory, by giving libsndfile
 * callbacks over a byte span in place of a real file. Each public function builds its own
 * MemoryFile and SF_INFO and opens them through OpenMemory; the two that decode then hand the
 * handle to ReadMono, which appends mono samples until the data, the frame limit or a stop request
 * ends it. No state outlives a call. The MemoryFile holds the read position, so it has to outlive
 * the handle that points to it.
 */
#include "sound/sndfile_decode.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/stop_request.h"

namespace talpa::sound {
namespace {

// A read-only file in memory for libsndfile's virtual I/O.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto& f = *static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f.bytes.size());
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = f.at;
  if (whence == SEEK_END) base = size;
  const sf_count_t target = base + offset;
  // Landing exactly on the end is allowed. Refusing anything outside 0..size leaves `at` unchanged
  // and keeps it in the range Read relies on for its subtraction.
  if (target < 0 || target > size) return -1;
  f.at = target;
  return f.at;
}

sf_count_t Read(void* dst, sf_count_t count, void* user) {
  auto& f = *static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f.bytes.size());
  // A request past the end is cut to what remains: with 10 bytes and `at` 8, asking for 4 gives 2,
  // and the next call gives 0, which libsndfile takes as the end.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - f.at);
  if (n > 0) std::memcpy(dst, f.bytes.data() + f.at, static_cast<std::size_t>(n));
  f.at += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t Tell(void* user) {
  return static_cast<MemoryFile*>(user)->at;
}

struct SndfileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// The handle keeps the address of `file`. The callers declare the MemoryFile before the handle, so
// the reverse order of destruction closes the handle first.
SndfileHandle OpenMemory(MemoryFile& file, SF_INFO& info) {
  SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  return SndfileHandle(sf_open_virtual(&io, SFM_READ, &info, &file));
}

// Reads up to `max_frames` frames as mono into `out`.
void ReadMono(SNDFILE* f, int channels, std::size_t max_frames, std::vector<float>& out) {
  constexpr sf_count_t kChunkFrames = 65536;
  std::size_t left = max_frames;
  if (channels == 1) {
    // Straight into the output, a chunk at a time.
    // A stop signal ends the decoding of a file of hundreds of MB early.
    while (left > 0 && !StopRequested()) {
      const auto want = static_cast<std::size_t>(
          std::min<sf_count_t>(kChunkFrames, static_cast<sf_count_t>(left)));
      const std::size_t at = out.size();
      // Grown by a full chunk so libsndfile can write in place, then cut back to the frames it
      // delivered; a zero or negative count leaves only what was there before.
      out.resize(at + want);
      const sf_count_t got = sf_readf_float(f, out.data() + at, static_cast<sf_count_t>(want));
      out.resize(at + static_cast<std::size_t>(std::max<sf_count_t>(got, 0)));
      if (got <= 0) break;
      left -= static_cast<std::size_t>(got);
    }
    return;
  }
  // One buffer serves every chunk. Its size grows with the channels, up to 65536 * 64 samples,
  // which is why callers check the channel count first.
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
  while (left > 0 && !StopRequested()) {
    const sf_count_t want = std::min<sf_count_t>(kChunkFrames, static_cast<sf_count_t>(left));
    const sf_count_t got = sf_readf_float(f, chunk.data(), want);
    if (got <= 0) break;
    const auto frames = static_cast<std::size_t>(got);
    {
      const std::vector<float> mono = MixDown(chunk.data(), frames, channels);
      out.insert(out.end(), mono.begin(), mono.end());
    }
    left -= frames;
  }
}

constexpr int kMaxChannels = 64;

}  // namespace

bool SndfileRecognises(std::span<const uint8_t> bytes) {
  MemoryFile file{bytes};
  SF_INFO info{};
  const SndfileHandle f = OpenMemory(file, info);
  return f && info.channels > 0 && info.channels <= kMaxChannels &&
         info.samplerate >= static_cast<int>(kMinRateHz) &&
         info.samplerate <= static_cast<int>(kMaxRateHz);
}

std::optional<Sound> DecodeWithSndfile(std::span<const uint8_t> bytes) {
  MemoryFile file{bytes};
  SF_INFO info{};
  SndfileHandle f = OpenMemory(file, info);
  if (!f || info.channels <= 0 || info.channels > kMaxChannels) return std::nullopt;
  if (info.samplerate < static_cast<int>(kMinRateHz) ||
      info.samplerate > static_cast<int>(kMaxRateHz))
    return std::nullopt;
  const auto rate = static_cast<uint32_t>(info.samplerate);
  // The tighter of the time and memory limits wins. At 44100 Hz an hour is 158,760,000 frames and
  // fits; at 96000 Hz it would be 345,600,000, so the cap of 172,800,000 stops it after half an
  // hour.
  const auto max_frames =
      std::min(static_cast<std::size_t>(kMaxSoundMs / 1000.0 * rate), kMaxDecodedFrames);
  auto pcm = std::make_shared<std::vector<float>>();
  // The header's frame count only sizes the reservation, and is capped because it may claim far
  // more than the data holds. ReadMono goes by what it really reads.
  if (info.frames > 0) pcm->reserve(std::min(max_frames, static_cast<std::size_t>(info.frames)));
  ReadMono(f.get(), info.channels, max_frames, *pcm);
  Sound sound;
  // A file that opens but yields no frames gives an empty Sound, distinct from the nullopt of one
  // that was refused.
  if (!pcm->empty()) sound.segments.push_back({rate, std::move(pcm), 0});
  return sound;
}

void DecodeRaw(std::span<const uint8_t> bytes, RawCoding coding, int channels,
               std::size_t max_frames, std::vector<float>& out) {
  if (bytes.empty() || channels <= 0 || channels > kMaxChannels) return;
  SF_INFO info{};
  info.samplerate = 8000;  // unused for decoding, but libsndfile wants one
  info.channels = channels;
  int subformat = SF_FORMAT_PCM_U8;
  switch (coding) {
    case RawCoding::kUnsigned8:
      subformat = SF_FORMAT_PCM_U8;
      break;
    case RawCoding::kSigned16:
      subformat = SF_FORMAT_PCM_16;
      break;
    case RawCoding::kALaw:
      subformat = SF_FORMAT_ALAW;
      break;
    case RawCoding::kMuLaw:
      subformat = SF_FORMAT_ULAW;
      break;
  }
  // Raw data has no header to describe it, so the format, rate and channels must be filled in
  // before the open.
  info.format = SF_FORMAT_RAW | subformat | SF_ENDIAN_LITTLE;
  MemoryFile file{bytes};
  SndfileHandle f = OpenMemory(file, info);
  if (!f) return;
  ReadMono(f.get(), channels, max_frames, out);
}

}  // namespace talpa::sound

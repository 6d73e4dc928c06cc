/*
 * Names, writes and reads sounds that were decoded ahead of time. The names are hashes of the
 * input, so the same file bytes, or the same voice and text, lead to the same name. The encoder
 * writes the magic, the distinct sample blocks, the segments that refer to them by index, and the
 * loop start, all little-endian through Put. The decoder takes them back in that order through
 * Reader, checks each size against the limits before it allocates, and returns nothing if any part
 * is out of range.
 */
#include "sound/packed_sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace talpa::sound {
namespace {

constexpr std::array<char, 8> kMagic = {'T', 'A', 'L', 'P', 'A', 'S', 'N', '1'};
constexpr uint8_t kBlockS16 = 1, kBlockF32 = 2;
// Cannot be mistaken for a real loop index, since the decoder accepts at most kMaxSegments
// segments.
constexpr uint32_t kNoLoop = 0xFFFFFFFFu;
constexpr int32_t kSilence = -1;

// Takes the running hash as `h`, so several pieces can be chained into one; a fresh hash starts
// from kFnvBasis.
uint64_t Fnv1a(uint64_t h, std::span<const uint8_t> bytes) {
  for (const uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}
constexpr uint64_t kFnvBasis = 14695981039346656037ull;

std::span<const uint8_t> BytesOf(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string HashName(uint64_t h, const char* extension) {
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "%016llx.%s", static_cast<unsigned long long>(h),
                extension);
  return name.data();
}

void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads little-endian fields; any read past the end fails the reader.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Get(int n) {
    if (!Has(static_cast<std::size_t>(n))) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += static_cast<std::size_t>(n);
    return v;
  }
  // `at_` never passes the size, so the subtraction cannot wrap. Comparing with the remainder also
  // avoids adding a huge `n` to `at_`. Once a read has failed, this stays false.
  bool Has(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }
  const uint8_t* Take(std::size_t n) {
    if (!Has(n)) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* p = bytes_.data() + at_;
    at_ += n;
    return p;
  }
  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// True if every sample is a whole multiple of 1/32768 within the 16-bit range. 0.5 scales to 16384
// and passes; 1.0 scales to 32768 and fails, as does a NaN, which is unequal to itself. One such
// sample makes the whole block floats.
bool ExactIn16Bits(const std::vector<float>& pcm) {
  for (const float v : pcm) {
    const float scaled = v * 32768.0f;
    if (scaled != std::nearbyint(scaled) || scaled < -32768.0f || scaled > 32767.0f) return false;
  }
  return true;
}

}  // namespace

std::string DecodedSoundName(std::span<const uint8_t> file_bytes) {
  return HashName(Fnv1a(kFnvBasis, file_bytes), "snd");
}

std::string SpokenSoundName(std::string_view voice, std::string_view utf8_text) {
  uint64_t h = Fnv1a(kFnvBasis, BytesOf(voice));
  // The zero byte keeps voice and text apart: without it "en" with "a" would hash like "e" with
  // "na". The length is given because a plain "\0" would convert to an empty view.
  h = Fnv1a(h, BytesOf(std::string_view("\0", 1)));
  return HashName(Fnv1a(h, BytesOf(utf8_text)), "spk");
}

std::vector<uint8_t> EncodePackedSound(const Sound& sound) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  std::map<const std::vector<float>*, int32_t> blocks;
  std::vector<const std::vector<float>*> order;
  for (const Segment& seg : sound.segments) {
    // Blocks are told apart by address, not content. The insertion succeeds only the first time a
    // buffer is met, so its index is its place in `order`; later segments find the same index.
    if (seg.pcm && blocks.emplace(seg.pcm.get(), static_cast<int32_t>(order.size())).second) {
      order.push_back(seg.pcm.get());
    }
  }
  Put(out, order.size(), 4);
  for (const std::vector<float>* pcm : order) {
    const bool s16 = ExactIn16Bits(*pcm);
    Put(out, s16 ? kBlockS16 : kBlockF32, 1);
    Put(out, pcm->size(), 8);
    for (const float v : *pcm) {
      if (s16) {
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32768.0f))), 2);
      } else {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Put(out, bits, 4);
      }
    }
  }
  Put(out, sound.segments.size(), 4);
  for (const Segment& seg : sound.segments) {
    Put(out, seg.rate_hz, 4);
    Put(out, static_cast<uint32_t>(seg.pcm ? blocks[seg.pcm.get()] : kSilence), 4);
    Put(out, seg.pcm ? 0 : seg.silence_frames, 8);
  }
  Put(out, sound.loop_from ? *sound.loop_from : kNoLoop, 4);
  return out;
}

std::optional<Sound> DecodePackedSound(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  const uint8_t* magic = r.Take(kMagic.size());
  if (!magic || std::memcmp(magic, kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  const uint64_t block_count = r.Get(4);
  std::vector<std::shared_ptr<const std::vector<float>>> blocks;
  std::size_t held = 0;
  // The count itself needs no limit: each block takes at least 9 bytes, so the input runs out
  // first, and a failed read gives kind 0, which is refused below.
  for (uint64_t b = 0; b < block_count && r.ok(); ++b) {
    const uint64_t kind = r.Get(1);
    const uint64_t frames = r.Get(8);
    const std::size_t width = kind == kBlockS16 ? 2 : kind == kBlockF32 ? 4 : 0;
    // The order matters. The frame limit is tested before the multiplication, so `frames * width`
    // cannot overflow, and Has confirms the bytes are there before anything is allocated. `held`
    // never exceeds the limit, so the subtraction cannot wrap.
    if (width == 0 || frames > kMaxDecodedFrames - held || !r.Has(frames * width)) {
      return std::nullopt;
    }
    held += frames;
    auto pcm = std::make_shared<std::vector<float>>(frames);
    const uint8_t* p = r.Take(frames * width);
    for (std::size_t i = 0; i < frames; ++i) {
      if (width == 2) {
        (*pcm)[i] = static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8)) / 32768.0f;
      } else {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<uint32_t>(p[4 * i + k]) << (8 * k);
        float v = 0.0f;
        // The bits may be any float, so infinities and NaNs become 0 and the rest is clamped to
        // -1..1.
        std::memcpy(&v, &bits, sizeof v);
        (*pcm)[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
      }
    }
    blocks.push_back(std::move(pcm));
  }
  const uint64_t segment_count = r.Get(4);
  if (!r.ok() || segment_count > kMaxSegments) return std::nullopt;
  Sound sound;
  double ms = 0.0;
  for (uint64_t i = 0; i < segment_count; ++i) {
    Segment seg;
    seg.rate_hz = static_cast<uint32_t>(r.Get(4));
    const auto block = static_cast<int32_t>(r.Get(4));
    seg.silence_frames = r.Get(8);
    // The rate must be in range for silence too, since the duration is worked out from it.
    if (!r.ok() || seg.rate_hz < kMinRateHz || seg.rate_hz > kMaxRateHz) return std::nullopt;
    if (block != kSilence) {
      if (block < 0 || static_cast<std::size_t>(block) >= blocks.size()) return std::nullopt;
      seg.pcm = blocks[static_cast<std::size_t>(block)];
      seg.silence_frames = 0;
    }
    // Shared blocks count each time they are played: one minute of samples used by 61 segments
    // passes an hour and is refused, though it is held only once.
    ms += seg.DurationMs();
    if (ms > kMaxSoundMs) return std::nullopt;
    sound.segments.push_back(std::move(seg));
  }
  const uint64_t loop = r.Get(4);
  // Fails both when the loop field is cut short and when bytes are left over after it.
  if (!r.AtEnd()) return std::nullopt;
  if (loop != kNoLoop) {
    // This also refuses a loop in a sound without segments.
    if (loop >= sound.segments.size()) return std::nullopt;
    sound.loop_from = static_cast<std::size_t>(loop);
  }
  return sound;
}

}  // namespace talpa::sound

/*
 * Walks the typed blocks of a .VOC file once and builds a list of segments, each a run of samples
 * or a length of silence. Parse cuts out the blocks, Block reads their fields, and SoundData,
 * AddSilence and EndRepeat add the segments. They share the running totals that the limits are
 * checked against, and stop_, which ends the walk at a limit, an endless loop or a cut block.
 * Order matters: a continuation uses the format of the sound block before it, and an extended
 * format waits for the next type 1 block.
 */
#include "sound/voc_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/creative_adpcm.h"
#include "sound/sndfile_decode.h"

namespace talpa::sound {
namespace {

constexpr char kMagic[] = "Creative Voice File\x1A";
// The text and its 0x1A byte, without the zero that ends the C string.
constexpr std::size_t kMagicSize = 20;
constexpr std::size_t kHeaderSize = 26;
constexpr uint16_t kEndlessCount = 0xFFFF;
constexpr std::size_t kMaxRepeatDepth = 8;

enum class Codec { kPcm8, kAdpcm4, kAdpcm26, kAdpcm2, kPcm16, kALaw, kMuLaw, kUnknown };

Codec FromPackByte(unsigned pack) {
  switch (pack) {
    case 0:
      return Codec::kPcm8;
    case 1:
      return Codec::kAdpcm4;
    case 2:
      return Codec::kAdpcm26;
    case 3:
      return Codec::kAdpcm2;
    default:
      return Codec::kUnknown;
  }
}

// Words 0 to 3 mean the same as the pack byte of a type 1 block.
Codec FromCodecWord(unsigned word) {
  switch (word) {
    case 0x0004:
      return Codec::kPcm16;
    case 0x0006:
      return Codec::kALaw;
    case 0x0007:
      return Codec::kMuLaw;
    default:
      return word <= 3 ? FromPackByte(word) : Codec::kUnknown;
  }
}

// Clamps before the cast, since converting a double that does not fit uint32_t is undefined.
// Fractions are cut off.
uint32_t ClampRate(double hz) {
  return static_cast<uint32_t>(std::clamp(hz, double{kMinRateHz}, double{kMaxRateHz}));
}

// The 8-bit time constant of blocks 1 and 3.
uint32_t RateFromTimeConstant(uint8_t tc, int channels) {
  // The divisor runs from 256 down to 1, so it is never zero. A constant of 166 gives 1e6 / 90 =
  // 11111 Hz.
  return ClampRate(1e6 / (256 - tc) / std::max(channels, 1));
}

unsigned Le16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t Le24(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
}
uint32_t Le32(const uint8_t* p) {
  // The cast keeps a top byte of 0x80 or more out of the sign bit of an int.
  return Le24(p) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  uint32_t rate_hz = 0;
  int channels = 1;
  Codec codec = Codec::kUnknown;
};

class VocParser {
 public:
  explicit VocParser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Works once per parser, because the result is moved out at the end.
  VocFile Parse() {
    // The header's offset to the first block counts only if it lies past the header and inside the
    // file; otherwise the blocks are taken to start at byte 26.
    std::size_t at = std::max<std::size_t>(Le16(bytes_.data() + kMagicSize), kHeaderSize);
    if (at > bytes_.size()) at = kHeaderSize;
    while (!stop_) {
      if (at >= bytes_.size()) {
        result_.damaged = true;  // no terminator
        break;
      }
      const uint8_t type = bytes_[at];
      // Tested before the length, because the terminator is a single byte with no length after it.
      if (type == 0) break;
      if (bytes_.size() - at < 4) {
        result_.damaged = true;
        break;
      }
      const std::size_t length = Le24(bytes_.data() + at + 1);
      at += 4;
      std::span<const uint8_t> body = bytes_.subspan(at);
      if (body.size() < length) {
        result_.damaged = true;
        stop_ = true;  // play what the cut block holds, then end
      } else {
        body = body.first(length);
      }
      Block(type, body);
      at += body.size();
    }
    result_.sound.segments.shrink_to_fit();
    return std::move(result_);
  }

 private:
  void Block(uint8_t type, std::span<const uint8_t> body) {
    switch (type) {
      case 1:
        if (body.size() < 2) return;
        // A pending extended format replaces this block's own rate and pack bytes, and is used up
        // by it.
        if (extended_) {
          format_ = *extended_;
          extended_.reset();
        } else {
          format_ = {RateFromTimeConstant(body[0], 1), 1, FromPackByte(body[1])};
        }
        SoundData(body.subspan(2), true);
        return;
      case 2:
        SoundData(body, false);
        return;
      case 3:
        if (body.size() < 3) return;
        // The length is stored less one: 0 means 1 frame, 0xFFFF means 65536.
        AddSilence(RateFromTimeConstant(body[2], 1), Le16(body.data()) + 1u);
        return;
      case 6:
        if (body.size() < 2 || repeats_.size() >= kMaxRepeatDepth) return;
        open_.reset();  // the body's samples get shared from here on
        repeats_.push_back(
            {result_.sound.segments.size(), static_cast<uint16_t>(Le16(body.data()))});
        return;
      case 7:
        EndRepeat();
        return;
      case 8: {
        if (body.size() < 4) return;
        const int channels = body[3] ? 2 : 1;
        // The word encodes the rate of all channels together. With 60416 and stereo, 65536 - 60416
        // = 5120, 256e6 / 5120 = 50000, and each channel gets 25000 Hz. The divisor is at least 1.
        const double hz = 256e6 / (65536.0 - Le16(body.data())) / channels;
        extended_ = Format{ClampRate(hz), channels, FromPackByte(body[2])};
        return;
      }
      case 9: {
        if (body.size() < 12) return;
        const uint32_t hz = Le32(body.data());
        const int channels = body[5];
        format_ = {ClampRate(hz), channels, FromCodecWord(Le16(body.data() + 6))};
        // An unknown codec makes SoundData skip this block and the continuations after it, and
        // keeps a channel count of 0 away from the divisions there.
        if (hz == 0 || channels < 1 || channels > 2) format_.codec = Codec::kUnknown;
        SoundData(body.subspan(12), true);
        return;
      }
      default:
        return;  // markers, text and unknown blocks sound nothing
    }
  }

  double LeftMs() const { return kMaxSoundMs - total_ms_; }

  // Frames of `rate_hz` that still fit the limits.
  std::size_t LeftFrames(uint32_t rate_hz) const {
    // Rounding may carry the total slightly past the limit, and a negative double must not be cast
    // to size_t. The subtraction below cannot wrap, as SoundData never adds more than this limit.
    const auto by_time = static_cast<std::size_t>(std::max(0.0, LeftMs()) * rate_hz / 1000.0);
    return std::min(by_time, kMaxDecodedFrames - decoded_frames_);
  }

  // Frames of silence that still fit: silence takes no memory.
  std::size_t LeftSilence(uint32_t rate_hz) const {
    return static_cast<std::size_t>(std::max(0.0, LeftMs()) * rate_hz / 1000.0);
  }

  // Decodes one block into the last segment's samples or into a fresh vector, trims it to the
  // limit and adds it to the totals. With `starts_stream` false, ADPCM carries on from the decoder
  // state the previous block left.
  void SoundData(std::span<const uint8_t> data, bool starts_stream) {
    if (format_.codec == Codec::kUnknown || format_.rate_hz == 0 || data.empty()) return;
    const std::size_t limit = LeftFrames(format_.rate_hz);
    // One frame more than fits, so that reaching the limit shows.
    const std::size_t max_frames = limit + 1;
    const int channels = format_.channels;
    auto& segments = result_.sound.segments;
    // Blocks that go on at the same rate extend the last segment in place.
    const bool extend = open_ && !segments.empty() && segments.back().pcm == open_ &&
                        segments.back().rate_hz == format_.rate_hz;
    // Silence in between also forces a fresh vector, since the last segment's null pcm then
    // differs from open_.
    std::shared_ptr<std::vector<float>> fresh;
    if (!extend) fresh = std::make_shared<std::vector<float>>();
    std::vector<float>& target = extend ? *open_ : *fresh;
    const std::size_t before = target.size();
    const auto adpcm = [&](AdpcmKind kind) {
      // A continuation with no decoder of its kind to continue is decoded as the start of a
      // stream.
      if (starts_stream || !adpcm_ || adpcm_kind_ != kind) {
        adpcm_.emplace(kind);
        adpcm_kind_ = kind;
        starts_stream = true;
      }
      // Only as many bytes as the limit leaves room for.
      const std::size_t per_byte = static_cast<std::size_t>(CreativeAdpcm::SamplesPerByte(kind));
      // The two extra bytes make up for the division rounding down and leave one to spare. With
      // two samples per byte and room for 100 mono frames, max_frames is 101 and at most 101 / 2 +
      // 2 = 52 bytes are decoded.
      const std::span<const uint8_t> bytes =
          data.first(std::min(data.size(), (max_frames * channels) / per_byte + 2));
      if (channels == 1) {
        adpcm_->Decode(bytes, starts_stream, target);
        return;
      }
      std::vector<float> interleaved;
      adpcm_->Decode(bytes, starts_stream, interleaved);
      // The channels share one ADPCM stream, so they are mixed only after decoding; an odd sample
      // at the end is dropped.
      const std::vector<float> mono =
          MixDown(interleaved.data(), interleaved.size() / channels, channels);
      target.insert(target.end(), mono.begin(), mono.end());
    };
    switch (format_.codec) {
      case Codec::kPcm8:
        DecodeRaw(data, RawCoding::kUnsigned8, channels, max_frames, target);
        break;
      case Codec::kPcm16:
        DecodeRaw(data, RawCoding::kSigned16, channels, max_frames, target);
        break;
      case Codec::kALaw:
        DecodeRaw(data, RawCoding::kALaw, channels, max_frames, target);
        break;
      case Codec::kMuLaw:
        DecodeRaw(data, RawCoding::kMuLaw, channels, max_frames, target);
        break;
      case Codec::kAdpcm4:
        adpcm(AdpcmKind::k4Bit);
        break;
      case Codec::kAdpcm26:
        adpcm(AdpcmKind::k26Bit);
        break;
      case Codec::kAdpcm2:
        adpcm(AdpcmKind::k2Bit);
        break;
      case Codec::kUnknown:
        return;
    }
    std::size_t added = target.size() - before;
    if (added > limit) {
      target.resize(before + limit);
      added = limit;
      Capped();
    }
    if (added == 0) return;
    total_ms_ += static_cast<double>(added) * 1000.0 / format_.rate_hz;
    decoded_frames_ += added;
    // When extending, the last segment already points at the vector that grew.
    if (extend || !Room()) return;
    open_ = std::move(fresh);
    segments.push_back({format_.rate_hz, open_, 0});
  }

  void AddSilence(uint32_t rate_hz, uint64_t frames) {
    const std::size_t max_frames = LeftSilence(rate_hz);
    if (frames > max_frames) {
      frames = max_frames;
      Capped();
    }
    if (frames == 0 || !Room()) return;
    total_ms_ += static_cast<double>(frames) * 1000.0 / rate_hz;
    result_.sound.segments.push_back({rate_hz, nullptr, frames});
  }

  bool Room() {
    if (result_.sound.segments.size() < kMaxSegments) return true;
    Capped();
    return false;
  }

  void Capped() {
    result_.capped = true;
    stop_ = true;
  }

  // The body already stands in the list once, so a count of 2 appends two copies and plays it
  // three times. Copies share their samples and therefore cost segments and time, but no decoded
  // frames.
  void EndRepeat() {
    if (repeats_.empty()) return;
    const Repeat r = repeats_.back();
    repeats_.pop_back();
    // Later sound must not extend the body's last segment, or it would be heard in each copy too.
    open_.reset();
    auto& segments = result_.sound.segments;
    if (r.first >= segments.size()) return;  // nothing to repeat
    double body_ms = 0.0;
    for (std::size_t i = r.first; i < segments.size(); ++i) body_ms += segments[i].DurationMs();
    if (r.count == kEndlessCount) {
      result_.sound.loop_from = r.first;
      stop_ = true;  // nothing after an endless loop is ever reached
      return;
    }
    // Fixed before copying, so that a pass copies the body and not the copies already appended.
    const std::size_t body_end = segments.size();
    for (unsigned n = 0; n < r.count && !stop_; ++n) {
      // A pass that does not fit as a whole is left out.
      if (body_ms > LeftMs()) {
        Capped();
        break;
      }
      for (std::size_t i = r.first; i < body_end; ++i) {
        if (!Room()) return;
        segments.push_back(segments[i]);
      }
      total_ms_ += body_ms;
    }
  }

  struct Repeat {
    std::size_t first;  // the body's first segment
    uint16_t count;
  };

  std::span<const uint8_t> bytes_;
  VocFile result_;
  bool stop_ = false;
  double total_ms_ = 0.0;
  std::size_t decoded_frames_ = 0;  // distinct samples held
  Format format_;
  // Set by a type 8 block and held until the next type 1 block takes it.
  std::optional<Format> extended_;
  std::optional<CreativeAdpcm> adpcm_;
  AdpcmKind adpcm_kind_ = AdpcmKind::k4Bit;
  std::shared_ptr<std::vector<float>> open_;  // the last segment's samples, still ours to extend
  std::vector<Repeat> repeats_;
};

}  // namespace

// The two bytes beyond the magic are the offset word that Parse reads without a check of its own.
bool LooksLikeVoc(std::span<const uint8_t> bytes) {
  return bytes.size() >= kMagicSize + 2 && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0;
}

std::optional<VocFile> ReadVoc(std::span<const uint8_t> bytes) {
  if (!LooksLikeVoc(bytes)) return std::nullopt;
  return VocParser(bytes).Parse();
}

}  // namespace talpa::sound

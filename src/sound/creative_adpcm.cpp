/*
 * Decodes adaptive codes into float samples. Decode splits each byte into codes, high bits first,
 * and passes them to Step, which moves the running value and then adapts the step size. Value and
 * step stay in the object between calls, so the blocks of one stream must go through the same
 * decoder in order.
 */
#include "sound/creative_adpcm.h"

#include <algorithm>

namespace talpa::sound {
namespace {

struct KindRules {
  int max_step;  // largest step exponent
  int grow_at;   // a magnitude at or above this grows the step
};

// The growth limit follows the magnitude range: 4-bit codes have magnitudes 0 to 7 and grow from
// 5, while 2-bit codes have just 0 and 1 and grow at 1.
KindRules RulesFor(AdpcmKind kind) {
  switch (kind) {
    case AdpcmKind::k4Bit:
      return {3, 5};
    case AdpcmKind::k26Bit:
      return {4, 3};
    case AdpcmKind::k2Bit:
      return {5, 1};
  }
  return {3, 5};
}

// Maps 0 to -1, 128 to 0 and 255 to just under 1.
float ToFloat(int value) {
  return static_cast<float>(value - 128) / 128.0f;
}

}  // namespace

int CreativeAdpcm::SamplesPerByte(AdpcmKind kind) {
  switch (kind) {
    case AdpcmKind::k4Bit:
      return 2;
    case AdpcmKind::k26Bit:
      return 3;
    case AdpcmKind::k2Bit:
      return 4;
  }
  return 2;
}

CreativeAdpcm::CreativeAdpcm(AdpcmKind kind) : kind_(kind) {
  const KindRules rules = RulesFor(kind);
  max_step_ = rules.max_step;
  grow_at_ = rules.grow_at;
}

// The move uses the old step, and the step adapts afterwards. From 128 at step 0, the 4-bit code
// 13 (sign set, magnitude 5) moves by 5 to 123 and raises the step to 1; code 5 then moves by 11
// to 134.
float CreativeAdpcm::Step(unsigned code, int bits) {
  const unsigned sign_bit = 1u << (bits - 1);
  const int magnitude = static_cast<int>(code & (sign_bit - 1));
  // Half-step rounding: magnitude m moves by (m + 1/2) steps, a zero code
  // at the smallest step stays put.
  const int delta = ((2 * magnitude + 1) << step_) >> 1;
  value_ = std::clamp(value_ + ((code & sign_bit) ? -delta : delta), 0, 255);
  if (magnitude >= grow_at_ && step_ < max_step_) {
    ++step_;
  } else if (magnitude == 0 && step_ > 0) {
    --step_;
  }
  return ToFloat(value_);
}

void CreativeAdpcm::Decode(std::span<const uint8_t> bytes, bool reference,
                           std::vector<float>& out) {
  if (reference && !bytes.empty()) {
    value_ = bytes[0];
    step_ = 0;
    out.push_back(ToFloat(value_));
    bytes = bytes.subspan(1);
  }
  const std::size_t at = out.size();
  // Makes room for exactly what the loops below write, so SamplesPerByte must agree with the
  // number of Step calls per byte. The pointer is taken after the resize because that may move the
  // data.
  out.resize(at + bytes.size() * static_cast<std::size_t>(SamplesPerByte(kind_)));
  float* o = out.data() + at;
  switch (kind_) {
    case AdpcmKind::k4Bit:
      for (const uint8_t b : bytes) {
        *o++ = Step(b >> 4, 4);
        *o++ = Step(b & 0x0Fu, 4);
      }
      break;
    case AdpcmKind::k26Bit:
      // Byte 0xB7 (101 101 11) gives the codes 5, 5 and 6.
      for (const uint8_t b : bytes) {
        *o++ = Step(b >> 5, 3);
        *o++ = Step((b >> 2) & 0x07u, 3);
        // The last two bits are a 3-bit code's sign and high magnitude bit.
        *o++ = Step((b & 0x03u) << 1, 3);
      }
      break;
    case AdpcmKind::k2Bit:
      for (const uint8_t b : bytes) {
        *o++ = Step(b >> 6, 2);
        *o++ = Step((b >> 4) & 0x03u, 2);
        *o++ = Step((b >> 2) & 0x03u, 2);
        *o++ = Step(b & 0x03u, 2);
      }
      break;
  }
}

}  // namespace talpa::sound

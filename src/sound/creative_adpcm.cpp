#include "sound/creative_adpcm.h"

#include <algorithm>

namespace talpa::sound {
namespace {

struct KindRules {
  int max_step;  // largest step exponent
  int grow_at;   // a magnitude at or above this grows the step
};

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

void CreativeAdpcm::Step(unsigned code, int bits, std::vector<float>& out) {
  const KindRules rules = RulesFor(kind_);
  const unsigned sign_bit = 1u << (bits - 1);
  const int magnitude = static_cast<int>(code & (sign_bit - 1));
  // Half-step rounding: magnitude m moves by (m + 1/2) steps, a zero code
  // at the smallest step stays put.
  const int delta = ((2 * magnitude + 1) << step_) >> 1;
  value_ = std::clamp(value_ + ((code & sign_bit) ? -delta : delta), 0, 255);
  if (magnitude >= rules.grow_at && step_ < rules.max_step) {
    ++step_;
  } else if (magnitude == 0 && step_ > 0) {
    --step_;
  }
  out.push_back(ToFloat(value_));
}

void CreativeAdpcm::Decode(std::span<const uint8_t> bytes, bool reference,
                           std::vector<float>& out) {
  if (reference && !bytes.empty()) {
    value_ = bytes[0];
    step_ = 0;
    out.push_back(ToFloat(value_));
    bytes = bytes.subspan(1);
  }
  out.reserve(out.size() + bytes.size() * static_cast<std::size_t>(SamplesPerByte(kind_)));
  for (const uint8_t b : bytes) {
    switch (kind_) {
      case AdpcmKind::k4Bit:
        Step(b >> 4, 4, out);
        Step(b & 0x0Fu, 4, out);
        break;
      case AdpcmKind::k26Bit:
        Step(b >> 5, 3, out);
        Step((b >> 2) & 0x07u, 3, out);
        // The last two bits are a 3-bit code's sign and high magnitude bit.
        Step((b & 0x03u) << 1, 3, out);
        break;
      case AdpcmKind::k2Bit:
        Step(b >> 6, 2, out);
        Step((b >> 4) & 0x03u, 2, out);
        Step((b >> 2) & 0x03u, 2, out);
        Step(b & 0x03u, 2, out);
        break;
    }
  }
}

}  // namespace talpa::sound

#pragma once
// The sound cards' own ADPCM: 4-bit, 2.6-bit (3+3+2 bits a byte) and 2-bit
// codes, each a sign and a magnitude that moves an 8-bit unsigned value by a
// step that adapts between a few sizes. A stream's first byte is the starting
// value itself (the reference byte); continuation blocks carry on the state.

#include <cstdint>
#include <span>
#include <vector>

namespace talpa::sound {

enum class AdpcmKind { k4Bit, k26Bit, k2Bit };

class CreativeAdpcm {
 public:
  explicit CreativeAdpcm(AdpcmKind kind);

  // Appends the decoded samples (-1..1) to `out`. With `reference`, the first
  // byte restarts the stream: it is played as it is and the step resets.
  void Decode(std::span<const uint8_t> bytes, bool reference, std::vector<float>& out);

  // Samples one byte of codes gives.
  static int SamplesPerByte(AdpcmKind kind);

 private:
  // One code of `bits` bits (top bit the sign) applied to the current value.
  float Step(unsigned code, int bits);

  AdpcmKind kind_;
  int max_step_;     // largest step exponent
  int grow_at_;      // a magnitude at or above this grows the step
  int value_ = 128;  // the current sample, 0..255
  int step_ = 0;     // the step size's exponent
};

}  // namespace talpa::sound

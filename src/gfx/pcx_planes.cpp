// The planar unpack works a byte of each plane at a time: a table spreads a
// byte's fields into one machine word of pixels, and the planes' words are
// shifted into place and or-ed together, so no loop runs per pixel or bit.
#include "gfx/pcx_planes.h"

#include <array>
#include <bit>
#include <cstring>

namespace talpa::pcx {

namespace {

// kSpread<Bits>[b]: the 8 / Bits fields of byte b (leftmost pixel first), one
// per byte of the word in memory order.
template <int Bits, typename Word>
constexpr std::array<Word, 256> MakeSpread() {
  constexpr int kPerByte = 8 / Bits;
  std::array<Word, 256> table{};
  for (int b = 0; b < 256; ++b) {
    Word w = 0;
    for (int k = 0; k < kPerByte; ++k) {
      const auto field = static_cast<Word>((b >> (8 - Bits * (k + 1))) & ((1 << Bits) - 1));
      const int at = std::endian::native == std::endian::little ? k : kPerByte - 1 - k;
      w = static_cast<Word>(w | static_cast<Word>(field << (8 * at)));
    }
    table[static_cast<std::size_t>(b)] = w;
  }
  return table;
}

template <int Bits, typename Word, int Planes>
void UnpackPlanes(const uint8_t* line, std::size_t line_bytes, std::size_t bytes, uint8_t* out) {
  static constexpr std::array<Word, 256> kSpread = MakeSpread<Bits, Word>();
  for (std::size_t i = 0; i < bytes; ++i) {
    Word w = kSpread[line[i]];
    for (int p = 1; p < Planes; ++p) {
      w = static_cast<Word>(w | static_cast<Word>(kSpread[line[p * line_bytes + i]] << (Bits * p)));
    }
    std::memcpy(out + i * sizeof(Word), &w, sizeof(Word));
  }
}

template <int Bits, typename Word>
void Unpack(const PcxHeader& h, const uint8_t* line, uint8_t* out) {
  constexpr int kPerByte = 8 / Bits;
  const std::size_t bytes = static_cast<std::size_t>((h.width + kPerByte - 1) / kPerByte);
  const auto lb = static_cast<std::size_t>(h.line_bytes);
  switch (h.planes) {
    case 1:
      return UnpackPlanes<Bits, Word, 1>(line, lb, bytes, out);
    case 2:
      return UnpackPlanes<Bits, Word, 2>(line, lb, bytes, out);
    case 3:
      return UnpackPlanes<Bits, Word, 3>(line, lb, bytes, out);
    default:
      return UnpackPlanes<Bits, Word, 4>(line, lb, bytes, out);
  }
}

}  // namespace

void UnpackLine(const PcxHeader& h, const uint8_t* line, uint8_t* out) {
  switch (h.bits) {
    case 1:
      return Unpack<1, uint64_t>(h, line, out);
    case 2:
      return Unpack<2, uint32_t>(h, line, out);
    case 4:
      return Unpack<4, uint16_t>(h, line, out);
    default:
      std::memcpy(out, line, static_cast<std::size_t>(h.width));  // 8 bits: one plane
  }
}

}  // namespace talpa::pcx

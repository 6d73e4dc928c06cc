#pragma once
// Builds GLY font files for the tests.

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace talpa::test {

struct GlyGlyph {
  int width = 0;
  int height = 0;
  std::string rows;  // (width + 7) / 8 bytes a row, top row first
};

// A solid glyph, with `blank_bottom` empty rows at the bottom.
inline GlyGlyph SolidGlyph(int width, int height, int blank_bottom = 0) {
  GlyGlyph g{width, height, {}};
  const int row = (width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    for (int b = 0; b < row; ++b) {
      uint8_t v = 0;
      if (r < height - blank_bottom) {
        const int bits = std::min(8, width - 8 * b);
        v = static_cast<uint8_t>(0xFF00 >> bits);
      }
      g.rows.push_back(static_cast<char>(v));
    }
  }
  return g;
}

// The whole file: size bytes, widths, heights and 96 bitmaps of S bytes.
inline std::string MakeGly(uint8_t size_a, uint8_t size_b, const std::map<char, GlyGlyph>& glyphs,
                           int extra_bytes = 0) {
  const std::size_t s = static_cast<std::size_t>(size_a) * size_b;
  std::string out{static_cast<char>(size_a), static_cast<char>(size_b)};
  std::array<GlyGlyph, 96> all{};
  for (const auto& [c, g] : glyphs) all[static_cast<uint8_t>(c) - 32] = g;
  for (const auto& g : all) out.push_back(static_cast<char>(g.width));
  for (const auto& g : all) out.push_back(static_cast<char>(g.height));
  for (const auto& g : all) {
    std::string bits = g.rows.substr(0, std::min(g.rows.size(), s));
    bits.resize(s, '\0');
    out += bits;
  }
  if (extra_bytes < 0) out.resize(out.size() - static_cast<std::size_t>(-extra_bytes));
  if (extra_bytes > 0) out.append(static_cast<std::size_t>(extra_bytes), '\x55');
  return out;
}

// The font of the tests: "A" 9 wide, 10 high with 2 blank bottom rows
// (baseline 2); "B" 8 wide, 12 high; S = 2 * 16.
inline std::string TestFont() {
  return MakeGly(2, 16, {{'A', SolidGlyph(9, 10, 2)}, {'B', SolidGlyph(8, 12)}});
}

}  // namespace talpa::test

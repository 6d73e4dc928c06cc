#pragma once
// Building GLY bitmap fonts (96 glyphs, codes 32 to 127) from PSF and BDF
// fonts, and reading one back for its glyph table.

#include <cstdint>
#include <string>
#include <vector>

namespace talpa::tools {

struct Glyph {
  int width = 0;                // pixels
  int height = 0;               // rows; the last row is the cell's bottom row
  std::vector<uint8_t> bitmap;  // rows top to bottom, (width + 7) / 8 bytes a row
};

struct GlyFont {
  int size_a = 0;  // the two size bytes; S = size_a * size_b
  int size_b = 0;
  std::vector<Glyph> glyphs;  // 96, code 32 first
};

// A source font: each character of codes 32 to 127 as a cell of `cell_width`
// by `cell_height` (a missing character is blank).
struct SourceFont {
  int cell_width = 0;
  int cell_height = 0;
  std::vector<std::vector<uint8_t>> cells;  // 96 cells, one byte a pixel (0/1)
  std::vector<int> advance;                 // 96 advances (BDF DWIDTH, else cell width)
};

bool LoadPsf(const std::string& path, SourceFont& out, std::string& error);
bool LoadBdf(const std::string& path, SourceFont& out, std::string& error);

// Proportional glyphs trim blank columns and keep one column of spacing;
// fixed glyphs keep the advance width.
bool BuildGly(const SourceFont& source, bool fixed, GlyFont& out, std::string& error);
std::vector<uint8_t> EncodeGly(const GlyFont& font);
bool DecodeGly(const std::vector<uint8_t>& bytes, GlyFont& out, std::string& error);
// Blank rows at the bottom of "A", as the player derives its baseline.
int GlyBaseline(const GlyFont& font);

}  // namespace talpa::tools

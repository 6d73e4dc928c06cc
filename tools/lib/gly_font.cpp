/*
 * Turns a source font's pixel cells into packed glyphs, and moves those glyphs to and from the
 * bytes of a GLY file. BuildGly packs each cell through GlyphFromCell and takes the two size bytes
 * from the widest row and the cell height. EncodeGly relies on them, since their product S is the
 * room each glyph gets. DecodeGly reverses this and drops the padding. GlyBaseline works on built
 * and decoded fonts alike.
 */
#include "lib/gly_font.h"

#include <algorithm>

namespace talpa::tools {

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 96;
constexpr int kMaxGlyphBytes = 255;
constexpr int kMaxS = 680;

int RowBytes(int width) {
  return (width + 7) / 8;
}

// Finds the leftmost and rightmost inked columns over all rows, then packs the kept columns, most
// significant bit first. Ink in columns 2 to 6 gives a width of 6: five columns and one of
// spacing. With no ink, `right` stays -1.
Glyph GlyphFromCell(const SourceFont& src, int index, bool fixed) {
  const auto& cell = src.cells[static_cast<std::size_t>(index)];
  int left = src.cell_width;
  int right = -1;
  for (int y = 0; y < src.cell_height; ++y) {
    for (int x = 0; x < src.cell_width; ++x) {
      if (cell[static_cast<std::size_t>(y * src.cell_width + x)]) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  int from = 0;
  Glyph g;
  g.height = src.cell_height;
  if (fixed) {
    g.width = std::max(1, src.advance[static_cast<std::size_t>(index)]);
  } else if (right < 0) {
    g.width = std::max(2, src.cell_width / 2);  // a blank: half a cell
  } else {
    from = left;
    g.width = right - left + 2;
  }
  const int rb = RowBytes(g.width);
  g.bitmap.assign(static_cast<std::size_t>(rb * g.height), 0);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const int sx = x + from;
      // The spacing column, or an advance wider than the cell, can lie past the cell's right edge;
      // without the first test it would read the next row's pixels.
      if (sx < src.cell_width && cell[static_cast<std::size_t>(y * src.cell_width + sx)]) {
        g.bitmap[static_cast<std::size_t>(y * rb + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return g;
}

}  // namespace

bool BuildGly(const SourceFont& source, bool fixed, GlyFont& out, std::string& error) {
  if (source.cells.size() != kCount || source.cell_height < 1 || source.cell_height > 255) {
    error = "the font has no usable cells";
    return false;
  }
  out.glyphs.clear();
  int widest_row = 1;
  for (int i = 0; i < kCount; ++i) {
    out.glyphs.push_back(GlyphFromCell(source, i, fixed));
    const Glyph& g = out.glyphs.back();
    if (g.width > 255) {
      error = "glyph " + std::to_string(kFirst + i) + " is wider than 255 pixels";
      return false;
    }
    if (RowBytes(g.width) * g.height > kMaxGlyphBytes) {
      error = "glyph " + std::to_string(kFirst + i) + " needs more than 255 bytes";
      return false;
    }
    widest_row = std::max(widest_row, RowBytes(g.width));
  }
  out.size_a = widest_row;
  out.size_b = source.cell_height;
  if (out.size_a * out.size_b > kMaxS) {
    error = "the glyphs need more than 680 bytes each";
    return false;
  }
  return true;
}

std::vector<uint8_t> EncodeGly(const GlyFont& font) {
  const std::size_t s = static_cast<std::size_t>(font.size_a) * font.size_b;
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(font.size_a));
  out.push_back(static_cast<uint8_t>(font.size_b));
  for (const Glyph& g : font.glyphs) out.push_back(static_cast<uint8_t>(g.width));
  for (const Glyph& g : font.glyphs) out.push_back(static_cast<uint8_t>(g.height));
  // Each slot is S bytes, padded with zeros, while a glyph's rows keep their own stride: 6 pixels
  // by 16 rows fill 16 bytes of a 32-byte slot when the widest row takes 2.
  for (const Glyph& g : font.glyphs) {
    std::vector<uint8_t> slot(s, 0);
    std::copy_n(g.bitmap.begin(), std::min(s, g.bitmap.size()), slot.begin());
    out.insert(out.end(), slot.begin(), slot.end());
  }
  return out;
}

bool DecodeGly(const std::vector<uint8_t>& bytes, GlyFont& out, std::string& error) {
  if (bytes.size() < 2) {
    error = "too short for a GLY font";
    return false;
  }
  out.size_a = bytes[0];
  out.size_b = bytes[1];
  const std::size_t s = static_cast<std::size_t>(out.size_a) * out.size_b;
  // The slots start at 194: 2 size bytes, 96 widths and 96 heights. Extra bytes after the last
  // slot are accepted.
  if (s > kMaxS || bytes.size() < 194 + kCount * s) {
    error = "not a GLY font (S = " + std::to_string(s) + ", " + std::to_string(bytes.size()) +
            " bytes)";
    return false;
  }
  out.glyphs.assign(kCount, Glyph{});
  for (int i = 0; i < kCount; ++i) {
    Glyph& g = out.glyphs[static_cast<std::size_t>(i)];
    g.width = bytes[2 + static_cast<std::size_t>(i)];
    g.height = bytes[98 + static_cast<std::size_t>(i)];
    const std::size_t used = static_cast<std::size_t>(RowBytes(g.width)) * g.height;
    if (used > s || used > kMaxGlyphBytes) {
      error = "glyph " + std::to_string(kFirst + i) + " does not fit its " + std::to_string(s) +
              " bytes";
      return false;
    }
    const auto at = bytes.begin() + 194 + static_cast<std::ptrdiff_t>(i * s);
    g.bitmap.assign(at, at + static_cast<std::ptrdiff_t>(used));
  }
  return true;
}

// Counts up from the bottom row to the first one with a set bit, so an "A" without ink gives its
// whole height. A font without 96 glyphs, or an "A" of zero width, gives 0.
int GlyBaseline(const GlyFont& font) {
  if (font.glyphs.size() != kCount) return 0;
  const Glyph& a = font.glyphs['A' - kFirst];
  const int rb = RowBytes(a.width);
  if (rb == 0) return 0;
  int blank = 0;
  for (int y = a.height - 1; y >= 0; --y) {
    const auto row = a.bitmap.begin() + y * rb;
    if (std::any_of(row, row + rb, [](uint8_t b) { return b != 0; })) break;
    ++blank;
  }
  return blank;
}

}  // namespace talpa::tools

#pragma once
// The kit's stroke font: a simplex roman face converted at build time.
// Coordinates are font units, x to the right and y downwards; capitals run
// from y = -12 to the baseline at y = 9.

#include <cstdint>

namespace talpa {

inline constexpr int kStrokePenUp = -128;  // a coordinate pair of two of these lifts the pen
inline constexpr int kStrokeCapTop = -12;
inline constexpr int kStrokeBaseline = 9;

struct StrokeGlyph {
  int8_t left;  // bearings: the glyph's advance is right - left
  int8_t right;
  uint16_t point_count;
  const int8_t* points;  // point_count x, y pairs
};

// Codes 32..127; any other code gives the blank.
const StrokeGlyph& StrokeFontGlyph(int code);

}  // namespace talpa

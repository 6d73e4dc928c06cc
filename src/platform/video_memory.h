#pragma once
// The display memory the backends show: what the adapter would scan out.
// The graphics kit writes pixels and the palette here; the console writes the
// text screen; a backend presents it and snapshots are taken from it.

#include <array>
#include <cstdint>
#include <vector>

namespace talpa {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// Pixel aspect as a fraction: a kit pixel is shown `num/den` times as wide as tall.
struct PixelAspect {
  int num = 1;
  int den = 1;
};

struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // background << 4 | foreground
};

struct TextScreen {
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  std::array<TextCell, kCols * kRows> cells{};
  int cursor_col = 0;
  int cursor_row = 0;
  uint8_t attr = 0x07;  // attribute for the next written character
  bool mono = false;    // mode 7
};

struct VideoMemory {
  bool graphics = false;  // false: the text screen is shown
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> pixels;  // width_px * height_px colour numbers
  std::array<Rgb8, 256> palette{};
  PixelAspect aspect;
  TextScreen text;
  // Raised by every write; a backend presents when it sees a new value.
  uint64_t generation = 0;

  void Touch() { ++generation; }
  uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width_px; }
};

}  // namespace talpa

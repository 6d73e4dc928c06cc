// Image blocks: rectangles of the screen saved into and put back from a byte
// buffer, addressed by their lower-left corner at the current position.
//
// A block is a 4-byte header (width in pixels and height, 16 bits each,
// little-endian) followed by the rows from top to bottom, each `width_bytes`
// long, with the pixels packed as the mode's row bytes say: 1, 2, 4 or 8 bits
// a pixel, the leftmost in the high bits. GfxImageSize gives exactly that.
// Pixels off the screen read as 0 and are not written; nothing outside the
// block is read or written.
#include <algorithm>
#include <limits>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace {

using namespace gfx_detail;

constexpr int64_t kHeaderBytes = 4;
// An empty block is sized here, up to this size; any other is used as it is.
constexpr int64_t kMaxGrownBytes = int64_t{16} << 20;

struct BlockShape {
  int bits = 8;
  int64_t row_bytes = 0;
  int64_t width_px = 0;
  int64_t rows = 0;  // rows the block's bytes can hold, at most the height asked for
};

BlockShape Shape(const Gfx& g, std::size_t block_size, int width_bytes, int height) {
  BlockShape s;
  s.bits = BitsPerPixel(g);
  if (width_bytes <= 0 || height <= 0) return s;
  s.row_bytes = width_bytes;
  s.width_px = int64_t{width_bytes} * 8 / s.bits;
  const int64_t room = static_cast<int64_t>(block_size) - kHeaderBytes;
  s.rows = room <= 0 ? 0 : std::min<int64_t>(height, room / s.row_bytes);
  return s;
}

template <int Bits>
uint8_t ReadPacked(const uint8_t* row, int64_t i) {
  if constexpr (Bits == 8) {
    return row[i];
  } else {
    constexpr int kPerByte = 8 / Bits;
    const int shift = 8 - Bits * (1 + static_cast<int>(i % kPerByte));
    return static_cast<uint8_t>((row[i / kPerByte] >> shift) & ((1 << Bits) - 1));
  }
}

// `row` starts zeroed, so bits are only ever added.
template <int Bits>
void AddPacked(uint8_t* row, int64_t i, uint8_t value) {
  if constexpr (Bits == 8) {
    row[i] = value;
  } else {
    constexpr int kPerByte = 8 / Bits;
    const int shift = 8 - Bits * (1 + static_cast<int>(i % kPerByte));
    row[i / kPerByte] |= static_cast<uint8_t>((value & ((1 << Bits) - 1)) << shift);
  }
}

// Columns i_from..i_to of a block row to and from a screen row; `x0` is the
// screen column of block column 0.
template <int Bits>
void PutRow(const uint8_t* src, uint8_t* dst, int64_t x0, int64_t i_from, int64_t i_to,
            int64_t width_px, bool flipped) {
  for (int64_t i = i_from; i <= i_to; ++i) {
    const uint8_t p = ReadPacked<Bits>(src, flipped ? width_px - 1 - i : i);
    if (flipped && p == 0) continue;
    dst[x0 + i] = p;
  }
}

template <int Bits>
void GetRow(const uint8_t* src, uint8_t* dst, int64_t x0, int64_t i_from, int64_t i_to) {
  for (int64_t i = i_from; i <= i_to; ++i) AddPacked<Bits>(dst, i, src[x0 + i]);
}

void PutBlock(Gfx& g, const std::vector<uint8_t>& block, int width_bytes, int height,
              bool flipped) {
  const BlockShape s = Shape(g, block.size(), width_bytes, height);
  const Rect frame = FrameRect(g);
  if (s.rows == 0 || frame.Empty()) return;
  VideoMemory& v = Video(g);
  const int64_t x0 = g.cur_x;
  const int64_t top = int64_t{g.cur_y} - height + 1;
  // Only the columns that land on the screen.
  const int64_t i_from = std::max<int64_t>(0, frame.min_x - x0);
  const int64_t i_to = std::min<int64_t>(s.width_px - 1, frame.max_x - x0);
  if (i_from <= i_to) {
    const int64_t y_from = std::max<int64_t>(top, frame.min_y);
    const int64_t y_to = std::min<int64_t>(top + s.rows - 1, frame.max_y);
    if (y_from <= y_to) {
      NoteCover(g, {static_cast<int>(x0 + i_from), static_cast<int>(x0 + i_to),
                    static_cast<int>(y_from), static_cast<int>(y_to)});
    }
  }
  for (int64_t r = 0; r < s.rows; ++r) {
    const int64_t y = top + r;
    if (y < frame.min_y || y > frame.max_y || i_from > i_to) continue;
    const uint8_t* src = block.data() + kHeaderBytes + r * s.row_bytes;
    uint8_t* dst = v.Row(static_cast<int>(y));
    switch (s.bits) {
      case 1:
        PutRow<1>(src, dst, x0, i_from, i_to, s.width_px, flipped);
        break;
      case 2:
        PutRow<2>(src, dst, x0, i_from, i_to, s.width_px, flipped);
        break;
      case 4:
        PutRow<4>(src, dst, x0, i_from, i_to, s.width_px, flipped);
        break;
      default:
        PutRow<8>(src, dst, x0, i_from, i_to, s.width_px, flipped);
        break;
    }
  }
  v.Touch();
}

}  // namespace

int32_t GfxImageSize(const Gfx& g, int width_px, int height) {
  if (width_px <= 0 || height <= 0) return static_cast<int32_t>(kHeaderBytes);
  const int64_t row_bytes = (int64_t{width_px} * BitsPerPixel(g) + 7) / 8;
  const int64_t size = kHeaderBytes + row_bytes * height;
  return static_cast<int32_t>(std::min<int64_t>(size, std::numeric_limits<int32_t>::max()));
}

void GfxGetImage(Gfx& g, std::vector<uint8_t>& block, int width_bytes, int height) {
  if (width_bytes <= 0 || height <= 0) return;
  const int64_t wanted = kHeaderBytes + int64_t{width_bytes} * height;
  if (block.empty() && wanted <= kMaxGrownBytes) {
    block.resize(static_cast<std::size_t>(wanted));
  }
  const BlockShape s = Shape(g, block.size(), width_bytes, height);
  if (static_cast<int64_t>(block.size()) < kHeaderBytes) return;
  const auto w16 = static_cast<uint16_t>(s.width_px);
  const auto h16 = static_cast<uint16_t>(height);
  block[0] = static_cast<uint8_t>(w16 & 0xFF);
  block[1] = static_cast<uint8_t>(w16 >> 8);
  block[2] = static_cast<uint8_t>(h16 & 0xFF);
  block[3] = static_cast<uint8_t>(h16 >> 8);
  const Rect frame = FrameRect(g);
  const VideoMemory& v = Video(g);
  const int64_t top = int64_t{g.cur_y} - height + 1;
  for (int64_t r = 0; r < s.rows; ++r) {
    const int64_t y = top + r;
    uint8_t* dst = block.data() + kHeaderBytes + r * s.row_bytes;
    std::fill(dst, dst + s.row_bytes, uint8_t{0});
    if (y < frame.min_y || y > frame.max_y) continue;
    const uint8_t* src = v.pixels.data() + y * v.width_px;
    const int64_t x0 = g.cur_x;
    const int64_t i_from = std::max<int64_t>(0, frame.min_x - x0);
    const int64_t i_to = std::min<int64_t>(s.width_px - 1, frame.max_x - x0);
    switch (s.bits) {
      case 1:
        GetRow<1>(src, dst, x0, i_from, i_to);
        break;
      case 2:
        GetRow<2>(src, dst, x0, i_from, i_to);
        break;
      case 4:
        GetRow<4>(src, dst, x0, i_from, i_to);
        break;
      default:
        GetRow<8>(src, dst, x0, i_from, i_to);
        break;
    }
  }
}

void GfxPutImage(Gfx& g, const std::vector<uint8_t>& block, int width_bytes, int height) {
  PutBlock(g, block, width_bytes, height, false);
}

void GfxPutImageFlipped(Gfx& g, const std::vector<uint8_t>& block, int width_bytes, int height) {
  PutBlock(g, block, width_bytes, height, true);
}

}  // namespace talpa

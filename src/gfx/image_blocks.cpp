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

uint8_t ReadPacked(const uint8_t* row, int64_t i, int bits) {
  if (bits == 8) return row[i];
  const int64_t bit = i * bits;
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  return static_cast<uint8_t>((row[bit / 8] >> shift) & ((1 << bits) - 1));
}

void WritePacked(uint8_t* row, int64_t i, int bits, uint8_t value) {
  if (bits == 8) {
    row[i] = value;
    return;
  }
  const int64_t bit = i * bits;
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  const uint8_t mask = static_cast<uint8_t>(((1 << bits) - 1) << shift);
  row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

void PutBlock(Gfx& g, const std::vector<uint8_t>& block, int width_bytes, int height,
              bool flipped) {
  const BlockShape s = Shape(g, block.size(), width_bytes, height);
  const Rect frame = FrameRect(g);
  if (s.rows == 0 || frame.Empty()) return;
  VideoMemory& v = Video(g);
  const int64_t top = int64_t{g.cur_y} - height + 1;
  for (int64_t r = 0; r < s.rows; ++r) {
    const int64_t y = top + r;
    if (y < frame.min_y || y > frame.max_y) continue;
    const uint8_t* src = block.data() + kHeaderBytes + r * s.row_bytes;
    uint8_t* dst = v.Row(static_cast<int>(y));
    // Only the columns that land on the screen.
    const int64_t i_from = std::max<int64_t>(0, frame.min_x - int64_t{g.cur_x});
    const int64_t i_to = std::min<int64_t>(s.width_px - 1, frame.max_x - int64_t{g.cur_x});
    for (int64_t i = i_from; i <= i_to; ++i) {
      const int64_t x = g.cur_x + i;
      const uint8_t p = ReadPacked(src, flipped ? s.width_px - 1 - i : i, s.bits);
      if (flipped && p == 0) continue;
      dst[x] = p;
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
    const int64_t i_from = std::max<int64_t>(0, frame.min_x - int64_t{g.cur_x});
    const int64_t i_to = std::min<int64_t>(s.width_px - 1, frame.max_x - int64_t{g.cur_x});
    for (int64_t i = i_from; i <= i_to; ++i) {
      WritePacked(dst, i, s.bits, src[g.cur_x + i]);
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

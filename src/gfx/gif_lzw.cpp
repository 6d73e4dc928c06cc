// A code's string is always the string of the code before it plus one byte,
// and that string already stands in the output where it was decoded. So
// each table entry keeps where its string stands, and decoding a code is one
// copy from earlier output: no prefix chains, no stack.
#include "gfx/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace talpa::gif {

namespace {

constexpr int kMaxBits = 12;
constexpr int kMaxCodes = 1 << kMaxBits;
constexpr std::size_t kShortCopy = 16;

struct Entry {
  uint32_t at = 0;      // where the string stands in the output (codes above the end code)
  uint16_t length = 0;  // bytes of the string
  uint8_t first = 0;    // its first byte (the byte itself for a root)
};

// Copies `len` bytes from out[from] to out[to] (from + len <= to), with one
// 16-byte move for short strings when the buffer has room for it.
inline void CopyBack(uint8_t* out, std::size_t size, std::size_t from, std::size_t to,
                     std::size_t len) {
  if (len <= kShortCopy && to + kShortCopy <= size) {
    uint8_t tmp[kShortCopy];
    std::memcpy(tmp, out + from, kShortCopy);
    std::memcpy(out + to, tmp, kShortCopy);
  } else {
    std::memcpy(out + to, out + from, std::min(len, size - to));
  }
}

}  // namespace

LzwResult DecodeLzw(std::span<const uint8_t> data, int min_code_size, std::span<uint8_t> out) {
  LzwResult r;
  if (min_code_size < 1 || min_code_size > 8) {
    r.damaged = true;
    return r;
  }
  auto table = std::make_unique<std::array<Entry, kMaxCodes>>();
  auto& t = *table;
  const int clear = 1 << min_code_size;
  const int end_code = clear + 1;
  for (int i = 0; i < clear; ++i) t[static_cast<std::size_t>(i)] = {0, 1, static_cast<uint8_t>(i)};
  int width = min_code_size + 1;
  uint32_t mask = (1u << width) - 1;
  int next = clear + 2;
  int prev = -1;
  std::size_t prev_at = 0;  // where the previous code's string was written
  uint64_t bits = 0;
  int have = 0;
  const uint8_t* in = data.data();
  const uint8_t* const in_end = in + data.size();
  uint8_t* const o = out.data();
  const std::size_t size = out.size();
  std::size_t w = 0;
  while (w < size) {
    if (have < width) {
      while (have <= 56 && in < in_end) {
        bits |= uint64_t{*in++} << have;
        have += 8;
      }
      if (have < width) break;  // the data ran out
    }
    const int code = static_cast<int>(bits & mask);
    bits >>= width;
    have -= width;
    if (code == clear) {
      width = min_code_size + 1;
      mask = (1u << width) - 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end_code) break;
    std::size_t len = 1;
    uint8_t first = 0;
    if (code < clear) {
      first = static_cast<uint8_t>(code);
      o[w] = first;
    } else if (prev < 0) {
      r.damaged = true;  // a string code before any string
      break;
    } else if (code < next) {
      const Entry& e = t[static_cast<std::size_t>(code)];
      len = e.length;
      first = e.first;
      CopyBack(o, size, e.at, w, len);
    } else if (code == next && next < kMaxCodes) {
      // The previous code's string and its own first byte.
      const Entry& p = t[static_cast<std::size_t>(prev)];
      len = std::size_t{p.length} + 1;
      first = p.first;
      CopyBack(o, size, prev_at, w, p.length);
      if (w + p.length < size) o[w + p.length] = first;
    } else {
      r.damaged = true;
      break;
    }
    if (prev >= 0 && next < kMaxCodes) {
      // The new string stands where the previous one was written, one byte longer.
      const Entry& p = t[static_cast<std::size_t>(prev)];
      t[static_cast<std::size_t>(next)] = {static_cast<uint32_t>(prev_at),
                                           static_cast<uint16_t>(p.length + 1), p.first};
      ++next;
      if (next == (1 << width) && width < kMaxBits) {
        ++width;
        mask = (1u << width) - 1;
      }
    }
    prev = code;
    prev_at = w;
    w = std::min(size, w + len);
  }
  r.pixels = w;
  return r;
}

}  // namespace talpa::gif

// A code's string is always the string of the code before it plus one byte,
// and that string already stands in the output where it was decoded. So
// each table entry keeps where its string stands, and decoding a code is one
// copy from earlier output: no prefix chains, no stack. The roots point into
// a table of their own bytes, so that every code takes the same path; the
// clear and end codes have length 0, which sends them aside.
#include "gfx/gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace talpa::gif {

namespace {

constexpr int kMaxBits = 12;
constexpr int kMaxCodes = 1 << kMaxBits;
constexpr std::size_t kShortCopy = 16;

// Every byte value, and room for a short copy's read past the last one.
struct Roots {
  std::array<uint8_t, 256 + kShortCopy> bytes{};
  constexpr Roots() {
    for (std::size_t i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  }
};
constexpr Roots kRoots;

// The code table: where each string stands and how long it is. On the stack
// (40 KB): a table from the heap for every picture cost page faults.
struct Table {
  std::array<const uint8_t*, kMaxCodes> from;
  std::array<uint16_t, kMaxCodes> length;
};

// Copies `len` bytes from `from` to out[to] (`from` + len <= out + to), with
// one 16-byte move for short strings when the buffer has room for it.
inline void CopyBack(const uint8_t* from, uint8_t* out, std::size_t size, std::size_t to,
                     std::size_t len) {
  if (len <= kShortCopy && to + kShortCopy <= size) {
    uint8_t tmp[kShortCopy];
    std::memcpy(tmp, from, kShortCopy);
    std::memcpy(out + to, tmp, kShortCopy);
  } else {
    std::memcpy(out + to, from, std::min(len, size - to));
  }
}

}  // namespace

LzwResult DecodeLzw(std::span<const uint8_t> data, int min_code_size, std::span<uint8_t> out) {
  LzwResult r;
  if (min_code_size < 1 || min_code_size > 8) {
    r.damaged = true;
    return r;
  }
  Table t;  // entries at or above `next` are never read
  const int clear = 1 << min_code_size;
  const int end_code = clear + 1;
  for (int i = 0; i < clear; ++i) {
    t.from[static_cast<std::size_t>(i)] = &kRoots.bytes[static_cast<std::size_t>(i)];
    t.length[static_cast<std::size_t>(i)] = 1;
  }
  t.length[static_cast<std::size_t>(clear)] = 0;
  t.length[static_cast<std::size_t>(end_code)] = 0;
  int width = min_code_size + 1;
  uint32_t mask = (1u << width) - 1;
  int next = clear + 2;
  int prev = -1;
  std::size_t prev_at = 0;  // where the previous code's string was written
  std::size_t prev_len = 0;
  uint64_t bits = 0;
  int have = 0;
  const uint8_t* in = data.data();
  const uint8_t* const in_end = in + data.size();
  uint8_t* const o = out.data();
  const std::size_t size = out.size();
  std::size_t w = 0;
  while (w < size) {
    if (have < width) {
      if (in_end - in >= 8) {
        // Whole bytes up to 56 or more bits in one load. The part of a byte
        // that did not fit is or-ed again, in the same place, by the next load.
        uint64_t word = 0;
        std::memcpy(&word, in, sizeof word);
        bits |= word << have;
        const int bytes = (63 - have) >> 3;
        in += bytes;
        have += bytes * 8;
      } else {
        while (have <= 56 && in < in_end) {
          bits |= uint64_t{*in++} << have;
          have += 8;
        }
        if (have < width) break;  // the data ran out
      }
    }
    const auto code = static_cast<std::size_t>(bits & mask);
    bits >>= width;
    have -= width;
    std::size_t len = 0;
    if (static_cast<int>(code) < next) {
      len = t.length[code];
      if (len == 0) {
        if (static_cast<int>(code) == end_code) break;
        width = min_code_size + 1;  // the clear code
        mask = (1u << width) - 1;
        next = clear + 2;
        prev = -1;
        continue;
      }
      CopyBack(t.from[code], o, size, w, len);
    } else if (prev >= 0 && static_cast<int>(code) == next && next < kMaxCodes) {
      // The previous code's string and its own first byte.
      len = prev_len + 1;
      CopyBack(o + prev_at, o, size, w, prev_len);
      if (w + prev_len < size) o[w + prev_len] = o[prev_at];
    } else {
      r.damaged = true;  // a code not defined yet, or a string code before any string
      break;
    }
    if (prev >= 0 && next < kMaxCodes) {
      // The new string stands where the previous one was written, one byte longer.
      t.from[static_cast<std::size_t>(next)] = o + prev_at;
      t.length[static_cast<std::size_t>(next)] = static_cast<uint16_t>(prev_len + 1);
      ++next;
      if (next == (1 << width) && width < kMaxBits) {
        ++width;
        mask = (1u << width) - 1;
      }
    }
    prev = static_cast<int>(code);
    prev_at = w;
    prev_len = len;
    w = std::min(size, w + len);
  }
  r.pixels = w;
  return r;
}

}  // namespace talpa::gif

// The LZW decoder on code streams written by hand: what giflib's writer never
// produces (a table left full without a clear), the code that names the
// entry being made, and streams that are damaged or end early.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/gif_lzw.h"

namespace talpa::gif {
namespace {

// Packs codes least significant bit first, widening as a decoder does: one
// bit more once the next entry would not fit, at most 12 bits.
class CodeWriter {
 public:
  explicit CodeWriter(int min_code_size) : min_(min_code_size) { Reset(); }
  void Reset() {
    width_ = min_ + 1;
    next_ = (1 << min_) + 2;
    first_ = true;
  }
  void Clear() {
    Put(1 << min_);
    Reset();
  }
  void End() { Put((1 << min_) + 1); }
  // A code that makes a table entry (all but the first after a clear).
  void Code(int code) {
    Put(code);
    if (first_) {
      first_ = false;
      return;
    }
    if (next_ < 4096) {
      ++next_;
      if (next_ == (1 << width_) && width_ < 12) ++width_;
    }
  }
  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> out = bytes_;
    if (have_ > 0) out.push_back(static_cast<uint8_t>(bits_));
    return out;
  }

 private:
  void Put(int code) {
    bits_ |= static_cast<uint32_t>(code) << have_;
    have_ += width_;
    while (have_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      have_ -= 8;
    }
  }
  int min_;
  int width_ = 0, next_ = 0;
  bool first_ = true;
  uint32_t bits_ = 0;
  int have_ = 0;
  std::vector<uint8_t> bytes_;
};

TEST(GifLzw, AFullTableStaysInUseWithoutAClear) {
  CodeWriter w(8);
  w.Clear();
  std::vector<uint8_t> want;
  for (int i = 0; i < 6000; ++i) {  // 3838 entries fill the table; 2000 codes follow it
    w.Code(i % 251);
    want.push_back(static_cast<uint8_t>(i % 251));
  }
  w.End();
  std::vector<uint8_t> out(want.size());
  const LzwResult r = DecodeLzw(w.Bytes(), 8, out);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(r.pixels, want.size());
  EXPECT_EQ(out, want);
}

TEST(GifLzw, StringsAndTheCodeBeingDefined) {
  // Root 1; 6, the entry being made (= "1" + "1"); 6 again, making 7 =
  // "11" + "1"; 7; then root 0: eight 1s and a 0.
  CodeWriter w(2);
  w.Clear();
  for (const int code : {1, 6, 6, 7, 0}) w.Code(code);
  w.End();
  std::vector<uint8_t> out(10, 9);
  const LzwResult r = DecodeLzw(w.Bytes(), 2, out);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(r.pixels, 9u);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 0, 9}));
}

TEST(GifLzw, DamageAndEarlyEndsKeepWhatCameBefore) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    int min_code_size;
    std::size_t pixels;
    bool damaged;
  };
  const Case cases[] = {
      {"a code beyond the table", {3, 7}, 2, 1, true},
      {"a string code first", {7}, 2, 0, true},
      // 9-bit codes: the last byte's spare bits hold no whole code.
      {"ends without the end code", {1, 2, 3}, 8, 3, false},
      {"the end code early", {1, -1, 2}, 2, 1, false},
      {"a string longer than the picture", {1, 6, 7, 8}, 2, 5, false},
      {"code size 0", {1}, 0, 0, true},
      {"code size 9", {1}, 9, 0, true},
  };
  for (const Case& c : cases) {
    const int min = std::clamp(c.min_code_size, 2, 8);
    CodeWriter w(min);
    w.Clear();
    for (const int code : c.codes) {
      if (code < 0) {
        w.End();
      } else {
        w.Code(code);
      }
    }
    std::vector<uint8_t> out(5);
    const LzwResult r = DecodeLzw(w.Bytes(), c.min_code_size, out);
    EXPECT_EQ(r.pixels, c.pixels) << c.what;
    EXPECT_EQ(r.damaged, c.damaged) << c.what;
  }
}

}  // namespace
}  // namespace talpa::gif

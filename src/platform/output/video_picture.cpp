/*
 * Turns a frame into the picture a video stores, in two separate steps. Scale has Prepare fit the
 * frame's shape into the target and work out a tap for each column and row of the view, then
 * blends source pixels across and the resulting rows down. Taps, view and row buffers stay in the
 * scaler between calls, so one scaler must not be used by two threads at once. RgbToYuv420
 * converts a finished picture and keeps nothing between calls.
 */
#include "platform/output/video_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talpa {
namespace {

// Mixes each channel as (a * (256 - w) + b * w) / 256, with 128 added to round; w must not exceed
// 256, or the subtraction wraps. For 0 and 255 at w = 128 this gives 32768 >> 8 = 128.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
  if (w == 0 || a == b) return a;
  const uint32_t v = 256 - w;
  const uint32_t r = (((a >> 16) & 0xFF) * v + ((b >> 16) & 0xFF) * w + 128) >> 8;
  const uint32_t g = (((a >> 8) & 0xFF) * v + ((b >> 8) & 0xFF) * w + 128) >> 8;
  const uint32_t bl = ((a & 0xFF) * v + (b & 0xFF) * w + 128) >> 8;
  return (r << 16) | (g << 8) | bl;
}

// BT.709 in limited range, as 16.16 fixed point: Y' = 16 + 219 E'y,
// Cb = 128 + 224 (E'b - E'y) / 1.8556, Cr = 128 + 224 (E'r - E'y) / 1.5748,
// E' the components over 255.
constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1.0 - kKr - kKb;
constexpr double kYScale = 219.0 / 255.0;
constexpr double kCbScale = 224.0 / 255.0 / (2.0 * (1.0 - kKb));
constexpr double kCrScale = 224.0 / 255.0 / (2.0 * (1.0 - kKr));
// The cast cuts towards zero, so the half added for rounding takes the sign of the value.
constexpr int32_t Fixed(double v) {
  return static_cast<int32_t>(v * 65536.0 + (v < 0 ? -0.5 : 0.5));
}
constexpr int32_t kYr = Fixed(kKr * kYScale), kYg = Fixed(kKg * kYScale),
                  kYb = Fixed(kKb * kYScale);
constexpr int32_t kCbR = Fixed(-kKr * kCbScale), kCbG = Fixed(-kKg * kCbScale),
                  kCbB = Fixed((1.0 - kKb) * kCbScale);
constexpr int32_t kCrR = Fixed((1.0 - kKr) * kCrScale), kCrG = Fixed(-kKg * kCrScale),
                  kCrB = Fixed(-kKb * kCrScale);

uint8_t Clip(int32_t v, int32_t lo, int32_t hi) {
  return static_cast<uint8_t>(std::clamp(v, lo, hi));
}

// Y' of one pixel; Cb and Cr of the sums of `n` pixels' components (n = 1 or 4).
uint8_t LumaOf(int32_t r, int32_t g, int32_t b) {
  // The offset 16 and a half for rounding are added in fixed point before the shift: black gives
  // 16 and white 235.
  return Clip((kYr * r + kYg * g + kYb * b + (16 << 16) + (1 << 15)) >> 16, 16, 235);
}
uint8_t ChromaOf(int32_t kr, int32_t kg, int32_t kb, int32_t r, int32_t g, int32_t b, int shift) {
  // `shift` is the base-2 logarithm of the pixel count, so the division by 1 or 4 happens in the
  // final shift. The offset 128 and the rounding half are scaled to match; it also keeps the
  // shifted value positive when v is negative. A grey comes out as 128.
  const int64_t v = int64_t{kr} * r + int64_t{kg} * g + int64_t{kb} * b;
  const int64_t rounded =
      (v + (int64_t{128} << (16 + shift)) + (int64_t{1} << (15 + shift))) >> (16 + shift);
  return Clip(static_cast<int32_t>(rounded), 16, 240);
}

}  // namespace

// Worked for 2 pixels to 3: k = 2 and the wide row has 4. Output 0 lies within source 0, output 1
// falls midway between wide pixels 1 and 2 and so blends sources 0 and 1 with w = 128, and output
// 2 lies within source 1. At a whole factor every weight is 0.
std::vector<SharpScaler::Tap> SharpScaler::Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(to, 0)));
  if (from <= 0 || to <= 0) return taps;
  // Whole steps to the first multiple at or above the size, then linear to
  // the size, sampling at the centres of the output's pixels.
  const int k = std::max(1, (to + from - 1) / from);
  const int64_t wide = int64_t{from} * k;
  for (int i = 0; i < to; ++i) {
    // u = (i + 1/2) * wide / to - 1/2, in 1/256ths of a pixel of the wide row.
    const int64_t u256 = ((2 * int64_t{i} + 1) * wide * 256 / to - 256) / 2;
    const int64_t u = std::max<int64_t>(u256, 0);
    const int64_t i0 = u / 256;
    // Held to the last wide pixel; without this the last tap at a whole factor would point past
    // the source.
    const int64_t i1 = std::min<int64_t>(i0 + 1, wide - 1);
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.a = static_cast<int>(i0 / k);
    t.b = static_cast<int>(i1 / k);
    // Two wide pixels from the same source pixel need no blend, and weight 0 lets Scale skip the
    // second row altogether.
    t.w = t.a == t.b ? 0 : static_cast<uint32_t>(u % 256);
  }
  return taps;
}

void SharpScaler::Prepare(Size from, PixelAspect aspect, Size to) {
  // The taps depend on nothing but the sizes and the aspect, so a run of frames in one mode
  // computes them once.
  if (from == from_ && to == to_ && aspect.num == aspect_.num && aspect.den == aspect_.den) return;
  from_ = from;
  aspect_ = aspect;
  to_ = to;
  // The mode's shape on its monitor, as large as fits, centred.
  const double ratio = ShownWidth(from, aspect, false) / std::max(from.h, 1);
  // Full height is tried first, and the width limits it if need be. With a ratio of 4:3, a
  // 1920x1080 target gives a 1440x1080 view at x = 240, and a 1000x1080 target gives 1000x750 at y
  // = 165.
  double h = to.h;
  double w = h * ratio;
  if (w > to.w) {
    w = to.w;
    h = w / ratio;
  }
  // At least one pixel, and no larger than a non-empty target, so the margins below cannot be
  // negative.
  view_.w = std::clamp(static_cast<int>(std::lround(w)), 1, std::max(to.w, 1));
  view_.h = std::clamp(static_cast<int>(std::lround(h)), 1, std::max(to.h, 1));
  view_.x = (to.w - view_.w) / 2;
  view_.y = (to.h - view_.h) / 2;
  x_taps_ = Taps(from.w, view_.w);
  y_taps_ = Taps(from.h, view_.h);
  row_a_.assign(static_cast<std::size_t>(view_.w), 0);
  row_b_.assign(static_cast<std::size_t>(view_.w), 0);
  row_a_src_ = row_b_src_ = -1;
}

void SharpScaler::Scale(const uint32_t* src, Size from, PixelAspect aspect, uint32_t* dst,
                        Size to) {
  if (to.w <= 0 || to.h <= 0) return;
  if (from.w <= 0 || from.h <= 0) {
    std::fill(dst, dst + static_cast<std::size_t>(to.w) * to.h, 0u);
    return;
  }
  // When the shapes are unchanged this returns early with the row buffers still holding the
  // previous frame's pixels, which is why both are marked empty right after it.
  Prepare(from, aspect, to);
  // The rows scaled across are cached by source row: most output rows repeat one.
  row_a_src_ = row_b_src_ = -1;
  // Scales source row `sy` across into `row` unless `held` says it is there already; buffer and
  // row number must change together, in the swap below as well.
  auto scaled_row = [&](int sy, std::vector<uint32_t>& row, int& held) {
    if (held == sy) return;
    const uint32_t* s = src + static_cast<std::size_t>(sy) * from.w;
    for (std::size_t x = 0; x < x_taps_.size(); ++x) {
      const Tap& t = x_taps_[x];
      row[x] = Blend(s[t.a], s[t.b], t.w);
    }
    held = sy;
  };
  const std::size_t stride = static_cast<std::size_t>(to.w);
  for (int y = 0; y < to.h; ++y) {
    uint32_t* out = dst + static_cast<std::size_t>(y) * stride;
    const int vy = y - view_.y;
    if (vy < 0 || vy >= view_.h) {
      std::fill(out, out + stride, 0u);
      continue;
    }
    std::fill(out, out + view_.x, 0u);
    std::fill(out + view_.x + view_.w, out + stride, 0u);
    const Tap& t = y_taps_[static_cast<std::size_t>(vy)];
    // Keep whichever cached row is still wanted; the other takes the new row.
    if (row_a_src_ != t.a && (row_b_src_ == t.a || row_a_src_ == t.b)) {
      // Going from source rows 0 and 1 to 1 and 2, row 1 moves from b to a and row 2 replaces row
      // 0. The swap also saves a row held in a but wanted as b, which scaling t.a would overwrite.
      std::swap(row_a_, row_b_);
      std::swap(row_a_src_, row_b_src_);
    }
    scaled_row(t.a, row_a_, row_a_src_);
    uint32_t* view = out + view_.x;
    // The output row shows one source row unmixed, so row b is left as it is for a later row.
    if (t.w == 0) {
      std::memcpy(view, row_a_.data(), row_a_.size() * sizeof(uint32_t));
      continue;
    }
    scaled_row(t.b, row_b_, row_b_src_);
    for (std::size_t x = 0; x < row_a_.size(); ++x) view[x] = Blend(row_a_[x], row_b_[x], t.w);
  }
}

Yuv RgbToYuv(uint32_t rgb) {
  const auto r = static_cast<int32_t>((rgb >> 16) & 0xFF);
  const auto g = static_cast<int32_t>((rgb >> 8) & 0xFF);
  const auto b = static_cast<int32_t>(rgb & 0xFF);
  return {LumaOf(r, g, b), ChromaOf(kCbR, kCbG, kCbB, r, g, b, 0),
          ChromaOf(kCrR, kCrG, kCrB, r, g, b, 0)};
}

// Works in 2x2 blocks, so an odd last row or column would be left unwritten. The source rows are w
// pixels apart without padding; the strides apply to the output planes.
void RgbToYuv420(const uint32_t* rgb, int w, int h, uint8_t* y, int y_stride, uint8_t* cb,
                 int cb_stride, uint8_t* cr, int cr_stride) {
  for (int row = 0; row + 1 < h; row += 2) {
    const uint32_t* top = rgb + static_cast<std::size_t>(row) * w;
    const uint32_t* bottom = top + w;
    uint8_t* y0 = y + static_cast<std::ptrdiff_t>(row) * y_stride;
    uint8_t* y1 = y0 + y_stride;
    uint8_t* u = cb + static_cast<std::ptrdiff_t>(row / 2) * cb_stride;
    uint8_t* v = cr + static_cast<std::ptrdiff_t>(row / 2) * cr_stride;
    // Seeds the remembered colour with a converted one, so the comparison below is valid from the
    // first block of the row pair.
    Yuv flat = RgbToYuv(top[0]);
    uint32_t flat_rgb = top[0];
    for (int x = 0; x + 1 < w; x += 2) {
      const uint32_t block[4] = {top[x], top[x + 1], bottom[x], bottom[x + 1]};
      // Most blocks are of one colour, and most such blocks of the last one's.
      if (block[0] == block[1] && block[0] == block[2] && block[0] == block[3]) {
        if (block[0] != flat_rgb) {
          flat_rgb = block[0];
          flat = RgbToYuv(flat_rgb);
        }
        // A shortcut with the same result as the long way: four equal pixels summed and shifted by
        // two more bits give exactly the chroma of one.
        y0[x] = y0[x + 1] = y1[x] = y1[x + 1] = flat.y;
        u[x / 2] = flat.cb;
        v[x / 2] = flat.cr;
        continue;
      }
      int32_t sr = 0, sg = 0, sb = 0;
      // Pixels 0 and 1 belong to the upper luma row, 2 and 3 to the lower, and the low bit of i
      // picks the column.
      for (int i = 0; i < 4; ++i) {
        const auto r = static_cast<int32_t>((block[i] >> 16) & 0xFF);
        const auto g = static_cast<int32_t>((block[i] >> 8) & 0xFF);
        const auto b = static_cast<int32_t>(block[i] & 0xFF);
        sr += r;
        sg += g;
        sb += b;
        (i < 2 ? y0 : y1)[x + (i & 1)] = LumaOf(r, g, b);
      }
      // Takes the sums, up to 1020 per component, and divides once at the end, so the mean is not
      // rounded before the conversion. Two black and two white pixels give 128 for both.
      u[x / 2] = ChromaOf(kCbR, kCbG, kCbB, sr, sg, sb, 2);
      v[x / 2] = ChromaOf(kCrR, kCrG, kCrB, sr, sg, sb, 2);
    }
  }
}

}  // namespace talpa

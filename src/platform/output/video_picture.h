#pragma once
// The frame as a video shows it: its shape on a monitor of the time (the
// mode's pixel aspect) fitted into the video's picture, scaled sharp (whole
// pixel steps up, then smoothed to the size, as the window's sharp filter
// does: at a whole factor every pixel is a block of equal pixels), and the
// conversion of that picture to BT.709 Y'CbCr 4:2:0 in limited range. Pure
// arithmetic, the same on every machine.

#include <cstdint>
#include <vector>

#include "platform/frame/window_viewport.h"
#include "platform/video_memory.h"

namespace talpa {

class SharpScaler {
 public:
  // `src` (from.w x from.h pixels 0x__RRGGBB) fitted into `dst` (to.w x to.h),
  // black around it where the shapes differ.
  void Scale(const uint32_t* src, Size from, PixelAspect aspect, uint32_t* dst, Size to);

 private:
  // Output pixel i blends source pixels `a` and `b`, b with weight w of 256.
  struct Tap {
    int a = 0;
    int b = 0;
    uint32_t w = 0;
  };
  static std::vector<Tap> Taps(int from, int to);
  void Prepare(Size from, PixelAspect aspect, Size to);

  Size from_{};
  PixelAspect aspect_{};
  Size to_{};
  Viewport view_{};
  std::vector<Tap> x_taps_;
  std::vector<Tap> y_taps_;
  // Source rows scaled across, for the two rows an output row blends.
  std::vector<uint32_t> row_a_, row_b_;
  int row_a_src_ = -1, row_b_src_ = -1;
};

// `rgb` (w x h, both even) as Y' (w x h) and Cb, Cr (w/2 x h/2), each plane
// with its own stride; chroma from the mean of each 2x2 block.
void RgbToYuv420(const uint32_t* rgb, int w, int h, uint8_t* y, int y_stride, uint8_t* cb,
                 int cb_stride, uint8_t* cr, int cr_stride);

// One colour's Y', Cb, Cr (BT.709, limited range: Y' 16..235, Cb and Cr 16..240).
struct Yuv {
  uint8_t y = 0, cb = 0, cr = 0;
  friend bool operator==(const Yuv&, const Yuv&) = default;
};
Yuv RgbToYuv(uint32_t rgb);

}  // namespace talpa

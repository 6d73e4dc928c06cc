// A screenshot's size and pixels: the window's way of showing the frame,
// without the window.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/frame/window_frame.h"
#include "platform/output/screenshot.h"
#include "platform/output/video_picture.h"

namespace talpa {

Size FullShape(Size frame, PixelAspect aspect, bool square_pixels) {
  if (frame.w <= 0 || frame.h <= 0) return {};
  const double shown = ShownWidth(frame, aspect, square_pixels);
  // 320x200 on a 4:3 screen has a shown width of 266.67, less than 320, so the width stays and the
  // height becomes 64000 / 266.67 = 240.
  if (shown >= frame.w) return {static_cast<int>(std::lround(shown)), frame.h};
  // Narrow pixels: the rows are stretched instead of the columns squeezed.
  return {frame.w, static_cast<int>(std::lround(frame.w * frame.h / shown))};
}

Size ScreenshotSize(Size frame, PixelAspect aspect, const ScreenshotShape& shape) {
  const Size full = FullShape(frame, aspect, shape.square_pixels);
  if (full.w <= 0 || full.h <= 0) return {};
  const int full_side = std::max(full.w, full.h);
  if (shape.scale && *shape.scale > 0) {
    // For a full shape of 640x480, 8192 / 640 gives 12, so a scale of 20 is lowered to 12 and the
    // result is 7680x5760. The lower bound of 1 keeps an oversized shape from becoming 0x0.
    const int n = std::clamp(kLongestScreenshotSide / full_side, 1, *shape.scale);
    return {full.w * n, full.h * n};
  }
  Size size = shape.shown.w > 0 && shape.shown.h > 0 ? shape.shown : full;
  const int side = std::max(size.w, size.h);
  if (side > kLongestScreenshotSide) {
    // Both sides shrink by the same ratio, 10000x5000 to 8192x4096. The product needs 64 bits, and
    // a very thin side stays at least one pixel.
    size.w = std::max(1, static_cast<int>(int64_t{size.w} * kLongestScreenshotSide / side));
    size.h = std::max(1, static_cast<int>(int64_t{size.h} * kLongestScreenshotSide / side));
  }
  return size;
}

std::vector<uint32_t> ScreenshotPixels(const VideoMemory& video, Size size, bool square_pixels) {
  std::vector<uint32_t> frame;
  const Size from = RenderFrame(video, DriverCursor{}, frame);
  const PixelAspect aspect = square_pixels          ? PixelAspect{1, 1}
                             : ShowsGraphics(video) ? video.aspect
                                                    : kTextAspect;
  // A negative side counts as 0; cast directly to size_t it would ask for a huge buffer.
  std::vector<uint32_t> out(static_cast<std::size_t>(std::max(size.w, 0)) *
                            static_cast<std::size_t>(std::max(size.h, 0)));
  if (out.empty()) return out;
  SharpScaler scaler;
  scaler.Scale(frame.data(), from, aspect, out.data(), size);
  // AsIndexed compares whole words, so differing top bytes would split one colour into several
  // palette entries.
  for (uint32_t& p : out) p &= 0xFFFFFFu;
  return out;
}

std::optional<IndexedPicture> AsIndexed(const std::vector<uint32_t>& rgb) {
  IndexedPicture picture;
  picture.pixels.resize(rgb.size());
  std::unordered_map<uint32_t, uint8_t> index;
  uint32_t last = 0;
  uint8_t last_index = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t c = rgb[i];
    // A run of one colour skips the lookup. `have_last` is needed because black is 0, the initial
    // `last`: without it a black first pixel would get no palette entry.
    if (!have_last || c != last) {
      auto found = index.find(c);
      if (found == index.end()) {
        // Checked before adding, so the new index is at most 255 and fits uint8_t.
        if (picture.palette.size() == 256) return std::nullopt;
        found = index.emplace(c, static_cast<uint8_t>(picture.palette.size())).first;
        picture.palette.push_back(
            {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
      }
      last = c;
      last_index = found->second;
      have_last = true;
    }
    picture.pixels[i] = last_index;
  }
  return picture;
}

}  // namespace talpa

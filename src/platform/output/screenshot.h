#pragma once
// Ctrl+F5 screenshots: the picture as the window shows it (the mode's shape
// on its monitor, square pixels, scaled sharp), or the frame's own pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/window_viewport.h"
#include "platform/video_memory.h"

namespace talpa {

// How a screenshot is made (--screenshot-scale): no scale, at the size of the
// window's picture `shown`; 0, the frame's own pixels with their aspect in a
// pHYs chunk; N, N times the mode's full size (FullShape).
struct ScreenshotShape {
  std::optional<int> scale;
  Size shown;
  bool square_pixels = false;
};

// No side of a scaled screenshot is longer than this; a larger N is lowered.
inline constexpr int kLongestScreenshotSide = 8192;

// The smallest picture of the frame's shown shape that keeps every pixel:
// neither side shorter than the frame's (320x200 is 320x240, 640x350 is
// 640x480, a text screen 640x480).
Size FullShape(Size frame, PixelAspect aspect, bool square_pixels);
// The size of a scaled screenshot of a frame of `frame` pixels.
Size ScreenshotSize(Size frame, PixelAspect aspect, const ScreenshotShape& shape);

// The frame as the window shows it, without the pointer, scaled sharp into
// `size`: 0x00RRGGBB, row by row.
std::vector<uint32_t> ScreenshotPixels(const VideoMemory& video, Size size, bool square_pixels);

// The picture's colours as palette indices, when it has at most 256: then
// it is written as an indexed PNG, as small as a snapshot.
struct IndexedPicture {
  std::vector<uint8_t> pixels;
  std::vector<Rgb8> palette;
};
std::optional<IndexedPicture> AsIndexed(const std::vector<uint32_t>& rgb);

// Writes the screenshot of `video` at `path` (whole or not at all); false
// when the frame is no whole picture or the file cannot be written.
bool WriteScreenshot(const VideoMemory& video, const std::string& path,
                     const ScreenshotShape& shape);

}  // namespace talpa

/*
 * Works out and applies the size change between square pixels and a mode's pixel shape. AspectSize
 * alone decides the new size, and ResizeForAspect resamples to it in either direction.
 */
#include "lib/pixel_aspect.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "gfx/picture_show.h"

namespace talpa::tools {

std::optional<PixelAspect> AspectForModeCode(int code) {
  if (code < 0 || code > 9) return std::nullopt;
  const std::optional<picture::ModeShape> m = picture::GraphicsModeShape(ModeForCode(code));
  if (!m) return std::nullopt;
  return m->aspect;
}

void AspectSize(int width, int height, PixelAspect aspect, bool to_mode, int& out_width,
                int& out_height) {
  const double a = static_cast<double>(aspect.num) / aspect.den;  // pixel width / height
  out_width = width;
  out_height = height;
  // At least 1, so that a very flat or narrow picture keeps a row or column after rounding.
  auto scaled = [](int v, double f) { return std::max(1, static_cast<int>(std::lround(v * f))); };
  if (a < 1) {
    out_height = scaled(height, to_mode ? a : 1 / a);  // tall pixels: fewer rows
  } else if (a > 1) {
    // With an aspect of 2/1, 640 columns become 320 on the way to the mode, and 320 become 640 on
    // the way back.
    out_width = scaled(width, to_mode ? 1 / a : a);  // wide pixels: fewer columns
  }
}

RgbImage ResizeForAspect(const RgbImage& image, PixelAspect aspect, bool to_mode) {
  RgbImage out;
  AspectSize(image.width, image.height, aspect, to_mode, out.width, out.height);
  // An unchanged size, as with square pixels, skips the resampling and keeps the pixels exact.
  if (out.width == image.width && out.height == image.height) return image;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  stbir_resize_uint8_srgb(image.rgb.data(), image.width, image.height, 0, out.rgb.data(), out.width,
                          out.height, 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0);
  return out;
}

}  // namespace talpa::tools

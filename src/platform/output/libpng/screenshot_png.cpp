// Screenshots as PNG files: the scaled picture in RGB (indexed when it has no
// more than 256 colours), or the frame's own pixels with their aspect.
#include <png.h>

#include <string>
#include <vector>

#include "platform/frame/window_frame.h"
#include "platform/os/file_system.h"
#include "platform/output/screenshot.h"
#include "platform/output/snapshot_image.h"

namespace talpa {
namespace {

// libpng calls this for each piece of output. The io pointer is the string given to
// png_set_write_fn, so the whole PNG is built in memory before any file is touched.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}
// Given a null flush callback, libpng would use its own, which takes the io pointer for a FILE*.
void NoFlush(png_structp /*png*/) {}

// libpng reports errors by longjmp: nothing here has a destructor the jump
// could skip, and the output string is only appended to.
bool EncodeRgbRows(std::string* out, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in any call below returns here a second time with a nonzero value, so this must
  // stand before the first of them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_rows(png, rows, height);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteRgbPng(const std::vector<uint32_t>& pixels, Size size, const std::string& path) {
  std::vector<png_byte> bytes(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    bytes[3 * i] = static_cast<png_byte>(pixels[i] >> 16);
    bytes[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(pixels[i]);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(size.h));
  for (int y = 0; y < size.h; ++y)
    rows[static_cast<std::size_t>(y)] = bytes.data() + static_cast<std::size_t>(y) * size.w * 3;
  std::string png;
  // Only a guess to save regrowth; the string grows past it when needed. 640x480 has 921600 bytes
  // and reserves 116224.
  png.reserve(bytes.size() / 8 + 1024);
  if (!EncodeRgbRows(&png, static_cast<png_uint_32>(size.w), static_cast<png_uint_32>(size.h),
                     rows.data())) {
    return false;
  }
  return ReplaceFileAtomically(path, png);
}

}  // namespace

bool WriteScreenshot(const VideoMemory& video, const std::string& path,
                     const ScreenshotShape& shape) {
  const bool graphics = ShowsGraphics(video);
  if (video.graphics && !graphics) return false;  // not a whole picture
  const PixelAspect aspect = graphics ? video.aspect : kTextAspect;
  // An absent scale is not 0: it goes on to the scaled picture below.
  if (shape.scale && *shape.scale == 0) {
    const auto img = CaptureSnapshot(video);
    return img && WriteSnapshotImage(*img, path, shape.square_pixels ? PixelAspect{} : aspect);
  }
  const Size size = ScreenshotSize(ShownFrameSize(video), aspect, shape);
  if (size.w <= 0 || size.h <= 0) return false;
  std::vector<uint32_t> pixels = ScreenshotPixels(video, size, shape.square_pixels);
  // The 257th colour makes AsIndexed give nothing, and the picture is then written as RGB.
  if (auto indexed = AsIndexed(pixels)) {
    // The indices replace these four-byte pixels, up to 256 MiB at 8192x8192, so they are freed
    // before encoding; clear alone would keep the capacity.
    pixels.clear();
    pixels.shrink_to_fit();
    SnapshotImage img{size.w, size.h, std::move(indexed->pixels), std::move(indexed->palette)};
    return WriteSnapshotImage(img, path);
  }
  return WriteRgbPng(pixels, size, path);
}

}  // namespace talpa

// Snapshots: the frame as an 8-bit indexed PNG.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/output/snapshot_image.h"
#include "platform/platform.h"

namespace talpa {
namespace {

// The PNG is made in memory and then put in place in one step, so that a
// file that cannot be written whole never appears under its name.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp /*png*/) {}

// libpng reports errors by longjmp, so the function that sets the jump holds
// only plain pointers: nothing in it has a destructor the jump could skip.
// The output string is made before and only appended to.
bool EncodePngRows(std::string* out, png_uint_32 width, png_uint_32 height, const png_color* plte,
                   int plte_entries, png_bytepp rows, PixelAspect phys) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, plte, plte_entries);
  // Pixels per unit: a narrow pixel (width/height = num/den) is more per unit across.
  if (phys.num > 0 && phys.den > 0 && phys.num != phys.den) {
    png_set_pHYs(png, info, static_cast<png_uint_32>(phys.den), static_cast<png_uint_32>(phys.num),
                 PNG_RESOLUTION_UNKNOWN);
  }
  png_write_info(png, info);
  png_write_rows(png, rows, height);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Nearest-neighbour to `scale` times the height, the width from the aspect.
SnapshotImage SquarePixels(const SnapshotImage& in, PixelAspect aspect, int scale) {
  SnapshotImage out;
  const double num = aspect.num > 0 && aspect.den > 0 ? aspect.num : 1;
  const double den = aspect.num > 0 && aspect.den > 0 ? aspect.den : 1;
  out.height = in.height * scale;
  out.width = std::max(1, static_cast<int>(std::lround(in.width * num / den * scale)));
  out.palette = in.palette;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const int sy = y / scale;
    for (int x = 0; x < out.width; ++x) {
      const int sx =
          std::min(in.width - 1, static_cast<int>(x * static_cast<int64_t>(in.width) / out.width));
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          in.pixels[static_cast<std::size_t>(sy) * in.width + sx];
    }
  }
  return out;
}

}  // namespace

bool WriteSnapshotImage(const SnapshotImage& img, const std::string& path, PixelAspect phys) {
  std::vector<png_color> plte(img.palette.size());
  for (std::size_t i = 0; i < plte.size(); ++i) {
    plte[i] = {img.palette[i].r, img.palette[i].g, img.palette[i].b};
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(img.height));
  for (int y = 0; y < img.height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(img.pixels.data() + static_cast<std::size_t>(y) * img.width);
  }
  std::string bytes;
  bytes.reserve(img.pixels.size() / 4 + 1024);
  if (!EncodePngRows(&bytes, static_cast<png_uint_32>(img.width),
                     static_cast<png_uint_32>(img.height), plte.data(),
                     static_cast<int>(plte.size()), rows.data(), phys)) {
    return false;
  }
  return ReplaceFileAtomically(path, bytes);
}

bool WriteSnapshot(const VideoMemory& video, const std::string& path) {
  const auto img = CaptureSnapshot(video);
  return img && WriteSnapshotImage(*img, path);
}

bool WriteScreenshot(const VideoMemory& video, const std::string& path, int scale) {
  const auto img = CaptureSnapshot(video);
  if (!img) return false;
  if (scale > 0) return WriteSnapshotImage(SquarePixels(*img, video.aspect, scale), path);
  return WriteSnapshotImage(*img, path, video.aspect);
}

void WriteRequestedSnapshot(Platform& p, const VideoMemory& video, const std::string& path) {
  if (WriteSnapshot(video, path)) return;
  PrintWarning("cannot write the snapshot " + path);
  p.snapshot_failed = true;
}

}  // namespace talpa

// Snapshots: the frame as an 8-bit indexed PNG.

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/snapshot_image.h"

namespace talpa {
namespace {

// libpng reports errors by longjmp, so the function that sets the jump holds
// only plain pointers: nothing in it has a destructor the jump could skip.
bool WritePngRows(std::FILE* file, png_uint_32 width, png_uint_32 height, const png_color* plte,
                  int plte_entries, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A libpng error in the calls below comes back here with a non-zero value. `png` and `info` are
  // set before the jump point and not changed after it, so both still hold good values for the
  // clean-up.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that come ahead of
  // the pixel rows.
  png_set_PLTE(png, info, plte, plte_entries);
  png_write_info(png, info);
  png_write_rows(png, rows, height);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(const SnapshotImage& img, const std::string& path) {
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  std::vector<png_color> plte(img.palette.size());
  for (std::size_t i = 0; i < plte.size(); ++i) {
    plte[i] = {img.palette[i].r, img.palette[i].g, img.palette[i].b};
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(img.height));
  for (int y = 0; y < img.height; ++y) {
    // Each entry points into the image's own pixels, nothing is copied; at width 640, row 2 starts
    // at byte 1280. The cast is needed because png_write_rows takes non-const row pointers.
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(img.pixels.data() + static_cast<std::size_t>(y) * img.width);
  }
  if (!WritePngRows(file.get(), static_cast<png_uint_32>(img.width),
                    static_cast<png_uint_32>(img.height), plte.data(),
                    static_cast<int>(plte.size()), rows.data())) {
    return false;
  }
  // Bytes may still sit in the stdio buffer, so a full disk can show up only at this flush; the
  // closer drops the result of fclose.
  return std::fflush(file.get()) == 0;
}

}  // namespace

bool WriteSnapshot(const VideoMemory& video, const std::string& path) {
  const std::optional<SnapshotImage> img = ComposeSnapshot(video);
  // Without an image the right side is not evaluated, so no file is created or truncated.
  return img && WritePng(*img, path);
}

}  // namespace talpa

/*
 * Reads PNG files as plain RGB or with their own colour numbers, and writes indexed pictures
 * through the snapshot writer. ReadPngIndexed tries the palette reader first and falls back to an
 * RGB read whose colours are numbered afresh. The RGB path uses libpng's simplified interface; the
 * palette path uses the older one, where errors jump from QuietError back into DecodeRaw.
 */
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "lib/colour_reduction.h"
#include "lib/indexed_image.h"
#include "platform/output/snapshot.h"
#include "platform/platform.h"

namespace talpa::tools {

bool ReadPngRgb(const std::string& path, RgbImage& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": not a readable PNG file";
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    // Once reading has begun, leaving before png_image_finish_read means freeing libpng's state by
    // hand; that call frees it itself, also when it fails.
    png_image_free(&image);
    error = path + ": picture size out of range (1 to 4096 pixels each way)";
    return false;
  }
  // The size follows from the format set above: 640 x 480 takes 921600 bytes, and the 4096 limit
  // keeps it to 48 MiB. The zero fill matters too: with no background given, transparent pixels
  // are blended onto what the buffer holds, here black.
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return true;
}

namespace {

bool ReadPngByColour(const std::string& path, int max_colours, IndexedImage& out,
                     std::string& error) {
  RgbImage rgb;
  if (!ReadPngRgb(path, rgb, error)) return false;
  if (!NumberExactly(rgb, max_colours, out)) {
    error = path + ": more than " + std::to_string(max_colours) + " colours";
    return false;
  }
  return true;
}

}  // namespace

namespace {

// Errors are ours to report, in one line: libpng only jumps back.
void QuietError(png_structp png, png_const_charp) {
  // An error handler must not return to libpng; this jump lands at the setjmp in DecodeRaw.
  png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: only plain pointers live in this frame.
bool DecodeRaw(std::FILE* file, png_structp png, png_infop info) {
  // A jump from QuietError arrives here a second time with a nonzero value, which makes the read
  // fail.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  // Packing spreads pixels of 1, 2 or 4 bits to one byte each, so that a row can later be copied
  // as `width` indices.
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  return true;
}

}  // namespace

bool ReadPalettePng(const std::string& path, IndexedImage& out) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // `info` is null when either create call failed, so this one test covers both.
  bool ok = info && DecodeRaw(file.get(), png, info) &&
            png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_bit_depth(png, info) <= 8;
  // `out` is written only on success, so after a failure the caller still has what it passed in.
  if (ok) {
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp plte = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &plte, &entries);
    out.palette.clear();
    for (int i = 0; i < entries; ++i)
      out.palette.push_back(Rgb8{plte[i].red, plte[i].green, plte[i].blue});
    const png_bytepp rows = png_get_rows(png, info);
    out.pixels.clear();
    // The rows belong to `info`, so they are copied before the structs are destroyed.
    for (int y = 0; y < out.height; ++y)
      out.pixels.insert(out.pixels.end(), rows[y], rows[y] + out.width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool ReadPngIndexed(const std::string& path, int max_colours, IndexedImage& out,
                    std::string& error) {
  if (ReadPalettePng(path, out)) {
    if (out.width < 1 || out.height < 1 || out.width > 4096 || out.height > 4096) {
      error = path + ": picture size out of range (1 to 4096 pixels each way)";
      return false;
    }
    const uint8_t highest =
        out.pixels.empty() ? 0 : *std::max_element(out.pixels.begin(), out.pixels.end());
    // A PNG with 256 entries whose pixels stop at 3 passes for 4 colours and has its palette cut
    // to 4. A shorter palette is not padded.
    if (highest < max_colours) {
      if (static_cast<int>(out.palette.size()) > max_colours)
        out.palette.resize(static_cast<std::size_t>(max_colours));
      return true;
    }
    // Colour numbers beyond the depth: number the colours afresh below.
  }
  return ReadPngByColour(path, max_colours, out, error);
}

bool WritePngIndexed(const IndexedImage& image, const std::string& path) {
  VideoMemory video;
  video.graphics = true;
  video.width_px = image.width;
  video.height_px = image.height;
  video.pixels = image.pixels;
  // At most 256 entries are copied; the entries a shorter palette does not reach keep the values
  // VideoMemory starts with.
  std::copy(image.palette.begin(),
            image.palette.begin() + std::min<std::size_t>(256, image.palette.size()),
            video.palette.begin());
  return WriteSnapshot(video, path);
}

}  // namespace talpa::tools

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "lib/indexed_image.h"
#include "platform/platform.h"

namespace talpa::tools {

namespace {

bool ReadPngByColour(const std::string& path, int max_colours, IndexedImage& out,
                     std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": not a readable PNG file";
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    error = path + ": picture size out of range (1 to 4096 pixels each way)";
    return false;
  }
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  out.palette.clear();
  // Colours are numbered in the order they are first met.
  std::map<uint32_t, uint8_t> index_of;
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = &rgb[i * 3];
    const uint32_t key = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    auto it = index_of.find(key);
    if (it == index_of.end()) {
      if (static_cast<int>(out.palette.size()) >= max_colours) {
        error = path + ": more than " + std::to_string(max_colours) + " colours";
        return false;
      }
      it = index_of.emplace(key, static_cast<uint8_t>(out.palette.size())).first;
      out.palette.push_back(Rgb8{p[0], p[1], p[2]});
    }
    out.pixels[i] = it->second;
  }
  return true;
}

}  // namespace

namespace {

// Errors are ours to report, in one line: libpng only jumps back.
void QuietError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: only plain pointers live in this frame.
bool DecodeRaw(std::FILE* file, png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  return true;
}

// An 8-bit (or packed) palette PNG read with its own colour numbers, so that
// a snapshot keeps the screen's colours. False when it is no palette PNG.
bool ReadPalettePng(const std::string& path, IndexedImage& out) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && DecodeRaw(file.get(), png, info) &&
            png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_bit_depth(png, info) <= 8;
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
    for (int y = 0; y < out.height; ++y)
      out.pixels.insert(out.pixels.end(), rows[y], rows[y] + out.width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace

bool ReadPngIndexed(const std::string& path, int max_colours, IndexedImage& out,
                    std::string& error) {
  if (ReadPalettePng(path, out)) {
    if (out.width < 1 || out.height < 1 || out.width > 4096 || out.height > 4096) {
      error = path + ": picture size out of range (1 to 4096 pixels each way)";
      return false;
    }
    const uint8_t highest =
        out.pixels.empty() ? 0 : *std::max_element(out.pixels.begin(), out.pixels.end());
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
  std::copy(image.palette.begin(),
            image.palette.begin() + std::min<std::size_t>(256, image.palette.size()),
            video.palette.begin());
  return WriteSnapshot(video, path);
}

}  // namespace talpa::tools

/*
 * Decodes a PNG twice and gathers both results in one PngImage. ReadRaw uses the low-level libpng
 * interface without transformations to get the header values, the palette and the stored indices;
 * ReadRgb then reopens the file through the simplified interface to get plain RGB. ReadPng runs
 * them in that order and reports success only if both succeed. ReadIndexedRows cuts the flat index
 * buffer into rows.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace talpa::test {

namespace {

// libpng reports errors by longjmp: only plain pointers live in this frame.
bool DecodeRaw(std::FILE* file, png_structp png, png_infop info) {
  // Must come before the reading calls: an error in them jumps back here with a nonzero value.
  // Jumping over a C++ object with a destructor would be undefined behaviour.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

bool ReadRaw(const std::string& path, PngImage& out) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null `info` also covers a failed `png`, since it is only created from a valid one.
  bool ok = info && DecodeRaw(file.get(), png, info);
  if (ok) {
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.bit_depth = png_get_bit_depth(png, info);
    out.color_type = png_get_color_type(png, info);
    png_colorp plte = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &plte, &entries)) {
      for (int i = 0; i < entries; ++i) {
        out.palette.push_back(Rgb8{plte[i].red, plte[i].green, plte[i].blue});
      }
    }
    // Other formats leave `pixels` empty and still count as read; their colours come from ReadRgb.
    if (out.color_type == PNG_COLOR_TYPE_PALETTE && out.bit_depth == 8) {
      const png_bytepp rows = png_get_rows(png, info);
      out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
      for (png_uint_32 y = 0; y < out.height; ++y) {
        out.pixels.insert(out.pixels.end(), rows[y], rows[y] + out.width);
      }
    }
  }
  // Frees the row pointers too, so the pixels have to be copied before this. It runs after a
  // failed decode as well.
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool ReadRgb(const std::string& path, PngImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // The size macro depends on the format, which therefore has to be set first.
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

}  // namespace

PngImage ReadPng(const std::string& path) {
  PngImage out;
  out.ok = ReadRaw(path, out) && ReadRgb(path, out);
  return out;
}

std::vector<std::vector<uint8_t>> ReadIndexedRows(const std::string& path) {
  const PngImage png = ReadPng(path);
  std::vector<std::vector<uint8_t>> rows;
  // Width and height are also set for PNGs that are not 8-bit indexed; the check on `pixels` keeps
  // the iterators off an empty buffer.
  for (uint32_t y = 0; y < png.height && !png.pixels.empty(); ++y) {
    const auto row = png.pixels.begin() + static_cast<std::ptrdiff_t>(y) * png.width;
    rows.emplace_back(row, row + png.width);
  }
  return rows;
}

}  // namespace talpa::test

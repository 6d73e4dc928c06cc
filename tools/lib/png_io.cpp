#include <png.h>

#include <algorithm>
#include <map>

#include "lib/indexed_image.h"
#include "platform/platform.h"

namespace talpa::tools {

bool ReadPngIndexed(const std::string& path, int max_colours, IndexedImage& out,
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
  // Colours get indices in order of first appearance, so that a PNG made
  // from a picture keeps a stable palette order only through the PLTE path
  // below; any other PNG is numbered as it is read.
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

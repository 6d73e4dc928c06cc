/*
 * Encodes an indexed picture as a GIF in memory, then writes the file in one step. giflib hands
 * its output to Gather, which appends it to the vector given as user data. The calls must keep
 * their order: screen, image, rows from the top, close, and only then WriteBytes.
 */
#include "lib/gif_writer.h"

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "lib/tool_io.h"

namespace talpa::tools {

namespace {

// Closes the handle when WriteGif returns early; the normal path releases it and closes by hand to
// see the status.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

// giflib's writer: the bytes gather in memory, and the file is written the
// way every other picture is (giflib's own file opening gives mode 0600).
int Gather(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + n);
  return n;
}

}  // namespace

bool WriteGif(const IndexedImage& image, const std::string& path, std::string& error) {
  // The table size is a power of two: 5 colours give 3 bits and 8 entries, the last 3 black.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(image.palette.size()) && bits < 8) ++bits;
  const int entries = 1 << bits;
  std::vector<GifColorType> colours(static_cast<std::size_t>(entries), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < image.palette.size() && i < colours.size(); ++i) {
    colours[i] = GifColorType{image.palette[i].r, image.palette[i].g, image.palette[i].b};
  }
  int status = 0;
  // Declared before `gif` so that it outlives the handle, whose closing still appends to it.
  std::vector<uint8_t> bytes;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, Gather, &status));
  if (!gif) {
    error = "out of memory";
    return false;
  }
  ColorMapObject* map = GifMakeMapObject(entries, colours.data());
  if (!map) {
    error = "out of memory";
    return false;
  }
  EGifSetGifVersion(gif.get(), false);
  bool ok = EGifPutScreenDesc(gif.get(), image.width, image.height, bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif.get(), 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
  for (int y = 0; ok && y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      row[static_cast<std::size_t>(x)] =
          image.pixels[static_cast<std::size_t>(y) * image.width + x];
    }
    ok = EGifPutLine(gif.get(), row.data(), image.width) == GIF_OK;
  }
  GifFreeMapObject(map);
  // Closing writes the trailer.
  int closed = 0;
  // `ok` comes last so that the close runs even after a failed row.
  ok = EGifCloseFile(gif.release(), &closed) == GIF_OK && ok;
  if (!ok || !WriteBytes(path, bytes)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace talpa::tools

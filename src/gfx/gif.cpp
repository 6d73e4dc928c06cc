// GIF display through giflib, record by record from memory: the first image
// of the file, interlaced or not, with its local or the global colour table.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/picture_output.h"

namespace talpa {

namespace {

using picture::PictureRgb;

struct MemoryReader {
  const std::string* data = nullptr;
  std::size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (!reader || wanted <= 0) return 0;
  const std::size_t left = reader->data->size() - reader->pos;
  const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(wanted));
  std::copy_n(reader->data->data() + reader->pos, n, reinterpret_cast<char*>(out));
  reader->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

bool SideOk(int v) {
  return v >= 1 && v <= picture::kMaxSide;
}

// Skips one extension block and its sub-blocks; false on a read error.
bool SkipExtension(GifFileType* gif) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  while (block != nullptr) {  // each sub-block consumes input, so this ends
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

// Rows in the order an interlaced image stores them.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr std::array<int, 4> kStart{0, 4, 2, 1};
  constexpr std::array<int, 4> kStep{8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

// Shows the image whose descriptor is next; false when the descriptor is bad.
bool ShowImage(Gfx& g, GifFileType* gif, int flags) {
  if (DGifGetImageDesc(gif) != GIF_OK) return false;
  const GifImageDesc& desc = gif->Image;
  if (!SideOk(desc.Width) || !SideOk(desc.Height) || desc.Left < 0 || desc.Top < 0) return false;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  const int table = map ? std::clamp(map->ColorCount, 0, 256) : 256;
  // Flag 1 keeps the palette for PCX pictures only: a GIF always brings its
  // own colours, as presentations of the time saw it.
  if (map) {
    std::vector<PictureRgb> colours;
    for (int i = 0; i < table; ++i) {
      colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    picture::LoadPalette(g, colours);
  }
  // The image is clipped to the file's own screen, then to ours.
  const int visible_w = std::clamp(gif->SWidth - desc.Left, 0, desc.Width);
  const int visible_h = std::clamp(gif->SHeight - desc.Top, 0, desc.Height);
  const int left = ((flags & 2) ? GfxGetX(g) : 0) + desc.Left;
  const int top = ((flags & 2) ? GfxGetY(g) : 0) + desc.Top;
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  for (const int y : RowOrder(desc.Height, desc.Interlace)) {
    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) break;  // keep what was decoded
    if (y >= visible_h) continue;
    if (table < 256) {
      for (int x = 0; x < visible_w; ++x) {
        if (line[x] >= table) line[x] = 0;
      }
    }
    picture::PutRow(g, left, top + y,
                    std::span<const uint8_t>(line.data(), static_cast<std::size_t>(visible_w)));
  }
  return true;
}

}  // namespace

int GfxShowGif(Gfx& g, std::string_view name, int flags) {
  const std::optional<std::string> file = picture::ReadPictureFile(name);
  if (!file) return 1;
  MemoryReader reader{&*file, 0};
  int error = 0;
  GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) return 2;
  if (!SideOk(gif->SWidth) || !SideOk(gif->SHeight)) return 2;
  // Every record consumes input and a read past the end fails, so this ends.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return 2;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        return ShowImage(g, gif.get(), flags) ? 0 : 2;
      case EXTENSION_RECORD_TYPE:
        if (!SkipExtension(gif.get())) return 2;
        break;
      default:
        return 2;  // the end of the file, or a record we do not know, before any image
    }
  }
}

}  // namespace talpa

// Palette loading and row output shared by the PCX and GIF display.
#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/gfx_internal.h"
#include "gfx/picture_output.h"
#include "platform/platform.h"
#include "platform/presentation/dos_file.h"
#include "platform/presentation/dos_names.h"

namespace talpa::picture {

namespace {

bool UsesDac(const Gfx& g) {
  return g.colours >= 256 || g.mode == 18;
}
bool UsesEgaRegisters(const Gfx& g) {
  return g.mode == 14 || g.mode == 16;
}

// 0, 0x55, 0xAA, 0xFF: the two bits of one EGA colour component.
int EgaLevel(uint8_t v) {
  return (v + 42) / 85;
}

}  // namespace

std::optional<std::string> ReadPictureFile(Platform& p, std::string_view name) {
  // Read at its size in one call: a string grown chunk by chunk copied a
  // large picture several times over and cost as much as decoding it.
  DosFile file;
  if (!file.Open(p, name)) return std::nullopt;
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  bytes.resize(file.Read(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  return bytes;
}

uint8_t NearestEgaRegister(PictureRgb c) {
  const int r = EgaLevel(c.r), gr = EgaLevel(c.g), b = EgaLevel(c.b);
  // High bit of a level is the primary (RGB), low bit the secondary (rgb).
  return static_cast<uint8_t>(((r >> 1) << 2) | ((gr >> 1) << 1) | (b >> 1) | ((r & 1) << 5) |
                              ((gr & 1) << 4) | ((b & 1) << 3));
}

void LoadPalette(Gfx& g, std::span<const PictureRgb> colours) {
  if (UsesEgaRegisters(g)) {
    const std::size_t n = std::min<std::size_t>(colours.size(), 16);
    for (std::size_t i = 0; i < n; ++i) {
      GfxSetPalette(g, static_cast<int>(i), NearestEgaRegister(colours[i]));
    }
  } else if (g.mode == 18) {
    const std::size_t n = std::min<std::size_t>(colours.size(), 16);
    for (std::size_t i = 0; i < n; ++i) {
      GfxSetRgb(g, static_cast<int>(i), colours[i].r >> 2, colours[i].g >> 2, colours[i].b >> 2);
    }
  } else if (UsesDac(g)) {
    const std::size_t n = std::min<std::size_t>(colours.size(), 256);
    std::array<uint8_t, 256 * 3> dacs{};
    for (std::size_t i = 0; i < n; ++i) {
      dacs[3 * i] = colours[i].r >> 2;
      dacs[3 * i + 1] = colours[i].g >> 2;
      dacs[3 * i + 2] = colours[i].b >> 2;
    }
    if (n > 0) GfxSetDacs(g, 0, static_cast<int>(n), dacs.data());
  }
}

void PutRow(Gfx& g, int x, int y, std::span<const uint8_t> pixels) {
  VideoMemory& video = g.platform->video;
  if (!video.graphics || video.width_px <= 0 || y < 0 || y >= video.height_px) return;
  if (video.pixels.size() != static_cast<std::size_t>(video.width_px) * video.height_px) return;
  const uint8_t mask = g.colours >= 256 ? 0xFF : static_cast<uint8_t>(std::max(g.colours, 2) - 1);
  const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(x));
  const int64_t last =
      std::min<int64_t>(static_cast<int64_t>(pixels.size()), int64_t{video.width_px} - x);
  uint8_t* row = video.Row(y);
  if (mask == 0xFF) {
    if (last > first) std::copy(pixels.begin() + first, pixels.begin() + last, row + x + first);
  } else if (last > first) {
    // Eight pixels a step: the byte loop is not made vector code at -O2 and
    // took as long as decoding the picture.
    const uint8_t* src = pixels.data() + first;
    uint8_t* dst = row + x + first;
    const auto n = static_cast<std::size_t>(last - first);
    const uint64_t wide = 0x0101010101010101ull * mask;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, src + i, 8);
      w &= wide;
      std::memcpy(dst + i, &w, 8);
    }
    for (; i < n; ++i) dst[i] = src[i] & mask;
  }
  video.Touch();
}

void RowsReached::Row(int x, int y, std::size_t width) {
  if (width == 0) return;
  min_x_ = std::min<int64_t>(min_x_, x);
  max_x_ = std::max<int64_t>(max_x_, int64_t{x} + static_cast<int64_t>(width) - 1);
  min_y_ = std::min<int64_t>(min_y_, y);
  max_y_ = std::max<int64_t>(max_y_, y);
}

void RowsReached::CoverWords(Gfx& g) const {
  if (min_x_ > max_x_ || min_y_ > max_y_) return;
  const gfx_detail::Rect frame = gfx_detail::FrameRect(g);
  const auto cut = [](int64_t v, int lo, int hi) {
    return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
  };
  gfx_detail::NoteCover(
      g, gfx_detail::Intersect(
             frame, {cut(min_x_, -1, frame.max_x + 1), cut(max_x_, -1, frame.max_x + 1),
                     cut(min_y_, -1, frame.max_y + 1), cut(max_y_, -1, frame.max_y + 1)}));
}

}  // namespace talpa::picture

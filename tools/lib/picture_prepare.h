#pragma once
// The picture tool's steps between files: a PNG made ready for a PCX or GIF
// (pixel shape, colour choice), a picture decoded as the player reads it, and
// the description `info` prints.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gfx/picture_show.h"
#include "lib/indexed_image.h"
#include "lib/pcx_codec.h"
#include "lib/pixel_aspect.h"

namespace talpa::tools {

enum class PaletteChoice : uint8_t { kAuto, kEga, kKeep };

struct PrepareOptions {
  int colours = 0;  // 0: 256, or 16 with kEga
  std::optional<PcxLayout> layout;
  PaletteChoice palette = PaletteChoice::kAuto;
  bool dither = false;
  std::optional<PixelAspect> aspect;  // resize square pixels to this shape
};

// The colours a conversion writes: the layout's, --colours, or 256 (16 for
// the EGA palette).
inline int DefaultColours(const PrepareOptions& o) {
  if (o.layout) return o.layout->Colours();
  if (o.colours) return o.colours;
  return o.palette == PaletteChoice::kEga ? 16 : 256;
}

// Reads the PNG and gives it colour numbers below the colours asked for.
bool PreparePicture(const std::string& png_path, const PrepareOptions& options, IndexedImage& out,
                    std::string& error);

// A PCX or GIF (its first image) as the player decodes it.
bool DecodePicture(std::span<const uint8_t> bytes, picture::PictureFormat format, IndexedImage& out,
                   std::string& error);

// The picture resized from a mode's pixel shape to square pixels, in its own
// colours.
IndexedImage PreviewWithSquarePixels(const IndexedImage& image, PixelAspect aspect);

// The lines `info` prints for `name`.
std::string DescribeInfo(const std::string& name, const picture::PictureInfo& info);

}  // namespace talpa::tools

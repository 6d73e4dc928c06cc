#pragma once
// The kit's picture display from memory, with the decoder's verdict, and the
// look at a picture file that --check and the picture tool take.
// GfxShowPcx and GfxShowGif (gfx.h) read the file and show it the same way.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gfx/gfx.h"
#include "gfx/picture_verdict.h"

namespace talpa {

// Flags as for GfxShowPcx (picture_flag in gfx.h).
picture::Verdict GfxShowPcxBytes(Gfx& g, std::span<const uint8_t> file, int flags);
picture::Verdict GfxShowGifBytes(Gfx& g, std::span<const uint8_t> file, int flags);

namespace picture {

enum class PictureFormat : uint8_t { kPcx, kGif };

// The player's own choice: a name holding ".GIF" anywhere (in any case) is a
// GIF, every other name is tried as a PCX.
PictureFormat FormatForName(std::string_view name);

// The file decoded as the player would show it, without showing it.
PictureInfo Describe(std::span<const uint8_t> file, PictureFormat format);

// The verdict on the picture file `name` (a DOS name, found as the player
// finds it), for --check.
Verdict CheckPictureFile(PresentationRoot& root, std::string_view name);

// What a graphics mode offers a picture: its screen, colours and pixel shape.
struct ModeShape {
  int width_px = 0, height_px = 0;
  int colours = 0;
  PixelAspect aspect;
};
// The kit mode's shape, or nothing for a text mode or a mode the kit lacks.
std::optional<ModeShape> GraphicsModeShape(int mode);

}  // namespace picture
}  // namespace talpa

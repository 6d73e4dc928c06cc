// PCX display: the picture placed by its header or at the current position,
// its palette loaded unless the flags keep the current one.
#include <optional>
#include <string>
#include <vector>

#include "gfx/pcx_decode.h"
#include "gfx/picture_output.h"

namespace talpa {

int GfxShowPcx(Gfx& g, std::string_view name, int flags) {
  const std::optional<std::string> file = picture::ReadPictureFile(*g.platform, name);
  if (!file) return 1;
  const std::optional<pcx::PcxHeader> header = pcx::ParseHeader(*file);
  if (!header) return 2;
  const pcx::PcxHeader& h = *header;

  bool vga_palette = false;
  const std::vector<picture::PictureRgb> colours = pcx::FilePalette(*file, h, vga_palette);
  if (!(flags & 1) && !colours.empty()) picture::LoadPalette(g, colours);

  const int left = (flags & 2) ? GfxGetX(g) : h.x0;
  const int top = (flags & 2) ? GfxGetY(g) : h.y0;
  pcx::DecodeRows(*file, h, vga_palette, [&](int y, std::span<const uint8_t> pixels) {
    picture::PutRow(g, left, top + y, pixels);
  });
  return 0;
}

}  // namespace talpa

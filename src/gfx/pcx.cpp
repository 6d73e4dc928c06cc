// PCX display: the picture placed by its header or at the current position,
// its palette loaded unless the flags keep the current one.
#include <string>

#include "gfx/pcx_decode.h"
#include "gfx/picture_output.h"
#include "gfx/picture_show.h"

namespace talpa {

// Shows a PCX picture by parsing its header, loading its colours and putting each row on the
// screen as it is decoded. The colours also tell where the raster stops, so they are read even
// when the flags keep the current palette.
picture::Verdict GfxShowPcxBytes(Gfx& g, std::span<const uint8_t> file, int flags) {
  const Result<pcx::PcxHeader, picture::Verdict> parsed = pcx::ParseHeader(file);
  if (!parsed) return parsed.error();
  const pcx::PcxHeader& h = *parsed;

  const pcx::FileColours colours = pcx::ReadColours(file, h);
  if (!(flags & picture_flag::kKeepPalette) && !colours.colours.empty())
    picture::LoadPalette(g, colours.colours);

  const bool here = (flags & picture_flag::kAtCurrentPosition) != 0;
  const int left = here ? GfxGetX(g) : h.x0;
  const int top = here ? GfxGetY(g) : h.y0;
  picture::RowsReached reached;
  picture::Verdict verdict =
      pcx::DecodeRows(file, h, colours.raster_end, [&](int y, std::span<const uint8_t> pixels) {
        picture::PutRow(g, left, top + y, pixels);
        reached.Row(left, top + y, pixels.size());
      });
  // Runs after a decode that ended early too, so the words under the rows already drawn are
  // covered.
  reached.CoverWords(g);
  return verdict;
}

int GfxShowPcx(Gfx& g, std::string_view name, int flags) {
  const std::optional<std::string> file = picture::ReadPictureFile(*g.platform, name);
  if (!file) return 1;
  // A picture cut short counts as shown and gives 0; 2 means the header was refused before
  // anything was drawn.
  return GfxShowPcxBytes(g, picture::Bytes(*file), flags).Shown() ? 0 : 2;
}

}  // namespace talpa

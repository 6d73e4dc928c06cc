// GIF display: the first image of the file at its place on the file's screen,
// from the kit's current position with kAtCurrentPosition, its colours always
// loaded.
#include <optional>
#include <string>

#include "gfx/gif_decode.h"
#include "gfx/picture_output.h"
#include "gfx/picture_show.h"

namespace talpa {

picture::Verdict GfxShowGifBytes(Gfx& g, std::span<const uint8_t> file, int flags) {
  gif::GifReader reader(file);
  picture::Verdict opened = reader.Open();
  if (!opened.Shown()) return opened;
  const gif::GifFrame& f = reader.Frame();
  // kKeepPalette keeps the palette for PCX pictures only: a GIF always brings
  // its own colours, as presentations of the time saw it.
  if (!f.colours.empty()) picture::LoadPalette(g, f.colours);
  const bool here = (flags & picture_flag::kAtCurrentPosition) != 0;
  const int left = (here ? GfxGetX(g) : 0) + f.left;
  const int top = (here ? GfxGetY(g) : 0) + f.top;
  picture::RowsReached reached;
  picture::Verdict verdict = reader.ReadRows([&](int y, std::span<const uint8_t> pixels) {
    picture::PutRow(g, left, top + y, pixels);
    reached.Row(left, top + y, pixels.size());
  });
  reached.CoverWords(g);
  return verdict;
}

int GfxShowGif(Gfx& g, std::string_view name, int flags) {
  const std::optional<std::string> file = picture::ReadPictureFile(*g.platform, name);
  if (!file) return 1;
  return GfxShowGifBytes(g, picture::Bytes(*file), flags).Shown() ? 0 : 2;
}

}  // namespace talpa

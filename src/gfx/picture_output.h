#pragma once
// What the picture decoders share: placing decoded rows on the screen and
// loading a picture's palette in the form the current mode takes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gfx/gfx.h"
#include "gfx/picture_verdict.h"

namespace talpa::picture {

// The whole file under its DOS name, or nothing when it cannot be opened or
// is larger than any picture needs.
std::optional<std::string> ReadPictureFile(Platform& p, std::string_view name);

inline std::span<const uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

// Loads the colours into the mode's palette: nearest EGA register values in
// the 16-colour EGA modes, DAC entries in the VGA and 256-colour modes; the
// CGA and Hercules modes keep theirs.
void LoadPalette(Gfx& g, std::span<const PictureRgb> colours);

// The EGA register value (rgbRGB) nearest to a colour.
uint8_t NearestEgaRegister(PictureRgb c);

// Writes one row of colour numbers with its first pixel at (x, y), clipped to
// the framebuffer and reduced to the mode's colours.
void PutRow(Gfx& g, int x, int y, std::span<const uint8_t> pixels);

// The box the rows of a picture reached: the words under it are gone.
class RowsReached {
 public:
  void Row(int x, int y, std::size_t width);
  void CoverWords(Gfx& g) const;

 private:
  int64_t min_x_ = INT64_MAX, max_x_ = INT64_MIN, min_y_ = INT64_MAX, max_y_ = INT64_MIN;
};

}  // namespace talpa::picture

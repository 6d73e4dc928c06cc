/*
 * Works out from a picture's described place and size how much of it lands on the screen. A mode
 * without a pixel shape, an unreadable file and a picture that would not be shown all count as not
 * covering.
 */
#include "program/words_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gfx/picture_show.h"
#include "platform/presentation/dos_names.h"

namespace talpa {

bool CoversHalfTheScreen(PresentationRoot& root, std::string_view name, int mode) {
  const std::optional<picture::ModeShape> screen = picture::GraphicsModeShape(mode);
  if (!screen || screen->width_px <= 0 || screen->height_px <= 0) return false;
  const std::optional<std::string> bytes = ReadDosFile(root, name, picture::kMaxFileBytes);
  if (!bytes) return false;
  const picture::PictureInfo info =
      picture::Describe(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                        picture::FormatForName(name));
  if (!info.verdict.Shown()) return false;
  // What of it lands on the screen.
  const int64_t w = std::clamp<int64_t>(int64_t{info.x0} + info.width, 0, screen->width_px) -
                    std::clamp<int64_t>(info.x0, 0, screen->width_px);
  const int64_t h = std::clamp<int64_t>(int64_t{info.y0} + info.height, 0, screen->height_px) -
                    std::clamp<int64_t>(info.y0, 0, screen->height_px);
  // On a 320 by 200 screen, 320 by 150 pixels placed at 0, 100 keep 100 rows, and 2 * 320 * 100 =
  // 64000 just reaches the screen's area.
  return w > 0 && h > 0 && 2 * w * h >= int64_t{screen->width_px} * screen->height_px;
}

}  // namespace talpa

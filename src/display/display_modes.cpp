/*
 * Keeps the properties of each video mode in one constant table and answers lookups from it. Mode
 * switching fetches an entry by number and takes line height, palette handling and colour scheme
 * from it. Image row sizes go through the entry's row rule, which RowBytesFor turns into a byte
 * count. Nothing here holds changing state, so calls may come in any order.
 */
#include "display/display_modes.h"

#include <array>

namespace talpa {

namespace {

// Fields left out keep the defaults of DisplayMode, so the EGA entries have 16 colours and the
// text entries measure 80 x 25. Changing a default therefore changes each entry that omits that
// field. Initialisers must follow the order in which the struct declares its fields.
constexpr std::array kModes{
    DisplayMode{.number = mode::kText, .colours = 0},
    DisplayMode{.number = mode::kCga4,
                .width = 320,
                .height = 200,
                .colours = 4,
                .narrow = true,
                .palette = PaletteKind::kCga,
                .row_bytes = RowBytesRule::kQuarter,
                .scheme = SchemeKind::kCga},
    DisplayMode{.number = mode::kCga2,
                .width = 640,
                .height = 200,
                .colours = 2,
                .row_bytes = RowBytesRule::kEighth,
                .scheme = SchemeKind::kMono},
    DisplayMode{.number = mode::kMonoText, .colours = 0, .scheme = SchemeKind::kMono},
    DisplayMode{.number = mode::kHercules,
                .width = 720,
                .height = 348,
                .colours = 2,
                .line_height = 11,
                .row_bytes = RowBytesRule::kEighth,
                .scheme = SchemeKind::kMono},
    DisplayMode{.number = mode::kEga200,
                .width = 640,
                .height = 200,
                .palette = PaletteKind::kEga,
                .row_bytes = RowBytesRule::kHalf},
    DisplayMode{.number = mode::kEga350,
                .width = 640,
                .height = 350,
                .line_height = 15,
                .palette = PaletteKind::kEga,
                .row_bytes = RowBytesRule::kHalf},
    DisplayMode{.number = mode::kVga16,
                .width = 640,
                .height = 480,
                .line_height = 18,
                .palette = PaletteKind::kDac16,
                .row_bytes = RowBytesRule::kHalf},
    DisplayMode{.number = mode::kVga256,
                .width = 320,
                .height = 200,
                .colours = 256,
                .narrow = true,
                .palette = PaletteKind::kDac256},
    DisplayMode{.number = mode::kVga256Tall,
                .width = 320,
                .height = 480,
                .colours = 256,
                .line_height = 12,
                .narrow = true,
                .palette = PaletteKind::kDac256},
    DisplayMode{.number = mode::kSvga256,
                .width = 640,
                .height = 480,
                .colours = 256,
                .line_height = 18,
                .palette = PaletteKind::kDac256},
};

}  // namespace

DisplayMode DisplayModeOf(int number) {
  for (const DisplayMode& m : kModes) {
    if (m.number == number) return m;
  }
  // Callers get no failure signal: a number without an entry reads as an 80 x 25, 16-colour mode
  // with no palette to restore.
  DisplayMode other;
  other.number = static_cast<uint8_t>(number);
  return other;
}

int RowBytesFor(RowBytesRule rule, int pixels) {
  // Integer division drops the remainder: 325 pixels give 162, 81 or 40 bytes under the half,
  // quarter and eighth rules.
  switch (rule) {
    case RowBytesRule::kHalf:
      return pixels / 2;
    case RowBytesRule::kQuarter:
      return pixels / 4;
    case RowBytesRule::kEighth:
      return pixels / 8;
    case RowBytesRule::kPixel:
      break;
  }
  return pixels;
}

}  // namespace talpa

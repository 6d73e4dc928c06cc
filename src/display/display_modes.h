#pragma once
// What the player derives from each video mode: one entry a mode, so that no
// property is decided by a list of mode numbers somewhere else.

#include <cstdint>

#include "gfx/mode_numbers.h"

namespace talpa {

// Which palette a screen's changes are undone from.
enum class PaletteKind : uint8_t {
  kNone,    // text, 2-colour modes: nothing to restore
  kCga,     // CGA palette 0, high intensity, background 1 at every mode set
  kEga,     // the 16 EGA registers at their power-on values
  kDac16,   // the first 16 DAC entries as the mode set left them
  kDac256,  // all 256 DAC entries as the mode set left them
};

// An image block's bytes a row for a width in pixels.
enum class RowBytesRule : uint8_t { kPixel, kHalf, kQuarter, kEighth };

enum class SchemeKind : uint8_t { kColour, kMono, kCga };

struct DisplayMode {
  uint8_t number = mode::kText;
  int16_t width = 80;  // characters in the text modes
  int16_t height = 25;
  int16_t colours = 16;
  uint8_t line_height = 10;  // of the player's messages and text entry
  bool narrow = false;       // 320 wide (or CGA): shorter status texts
  PaletteKind palette = PaletteKind::kNone;
  RowBytesRule row_bytes = RowBytesRule::kPixel;
  SchemeKind scheme = SchemeKind::kColour;
};

// The entry of a mode number; a number without one gets the defaults above
// (with its own number).
DisplayMode DisplayModeOf(int number);
int RowBytesFor(RowBytesRule rule, int pixels);

}  // namespace talpa

#pragma once
// The bitmap-font add-on: GLY fonts in 32 slots.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace talpa {

class PresentationRoot;

struct Gfx;

struct FontSlot {
  int32_t glyph_bytes = 0;     // S; 0 while the slot is free
  std::vector<uint8_t> block;  // widths, heights, bitmaps (rows turned bottom to top)
  int baseline = 0;
};

struct FontAddon {
  std::array<FontSlot, 32> slots{};
  int current = 0;  // slot number 1..32, 0 none
  int justify_x = -1, justify_y = -1;
};

int FontLoad(Gfx& g, std::string_view file_name);
// Whether FontLoad would load the font file (a full add-on aside), or why it
// would refuse it: for --check.
Status CheckFontFile(PresentationRoot& root, std::string_view file_name);
void FontFree(Gfx& g, int slot);
void FontJustify(Gfx& g, int xj, int yj);
void FontDrawText(Gfx& g, std::string_view text, int n);
int FontTextWidth(Gfx& g, std::string_view text, int n);
int FontTextHeight(Gfx& g, std::string_view text, int n);

}  // namespace talpa

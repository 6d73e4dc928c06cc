// Placeholder until the bitmap-font add-on lands; replaced by its implementation.
#include "gfx/font_addon.h"

namespace talpa {

int FontLoad(Gfx&, std::string_view) { return 0; }
void FontFree(Gfx&, int) {}
void FontJustify(Gfx&, int, int) {}
void FontDrawText(Gfx&, std::string_view, int) {}
int FontTextWidth(Gfx&, std::string_view, int) { return 0; }
int FontTextHeight(Gfx&, std::string_view, int) { return 0; }

}  // namespace talpa

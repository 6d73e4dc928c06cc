// The GLY font loader and drawing on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "gfx/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return talpa::fuzz::WithInputFile(data, size, "gly", [](const talpa::fuzz::FileCase& c) {
    const int slot = talpa::FontLoad(c.session.gfx, c.path);
    // Slot 0 means the font was not loaded, so there is nothing to draw, measure or free.
    if (slot != 0) {
      std::string all;
      // The string holds a NUL at index 0, which is why each call gets the length explicitly.
      for (int ch = 0; ch < 256; ++ch) all.push_back(static_cast<char>(ch));
      // The pen starts at (-1, -10), (2, 10) and (5, 30), so the first pass begins off the screen.
      for (const auto& [xj, yj] : {std::pair{-1, -1}, {0, 0}, {1, 1}}) {
        talpa::FontJustify(c.session.gfx, xj, yj);
        talpa::GfxMoveTo(c.session.gfx, 3 * xj + 2, 20 * yj + 10);
        talpa::FontDrawText(c.session.gfx, all, static_cast<int>(all.size()));
      }
      talpa::FontTextWidth(c.session.gfx, all, static_cast<int>(all.size()));
      talpa::FontTextHeight(c.session.gfx, all, static_cast<int>(all.size()));
      talpa::FontFree(c.session.gfx, slot);
    }
  });
}

// Palette commands: one palette entry (n), the mode's palette back (Z) and
// the fade to black (W).
#include <array>

#include "display/display_modes.h"
#include "display/video_mode.h"
#include "script/commands.h"
#include "script/reader.h"
#include "script/script_session.h"

namespace talpa {

void PaletteEntryCommand(ScriptSession& s) {
  switch (DisplayModeOf(s.display.VideoMode).palette) {
    case PaletteKind::kDac16:
    case PaletteKind::kDac256: {
      // Read into separate variables because C++ does not fix the order in which call arguments
      // are evaluated, and each ReadNumber moves the parse position.
      const int i = ReadNumber(s);
      const int r = ReadNumber(s);
      const int g = ReadNumber(s);
      const int b = ReadNumber(s);
      GfxSetRgb(s.gfx, i, r, g, b);
      break;
    }
    case PaletteKind::kEga: {
      const int i = ReadNumber(s);
      const int v = ReadNumber(s);
      GfxSetPalette(s.gfx, i, v);
      break;
    }
    default:
      break;
  }
}

void RestorePaletteCommand(ScriptSession& s) {
  RestoreModePalette(s);
}

// Lowers the colour components by one per round, pausing before each update, so a component of 40
// reaches zero after 40 rounds and then stays there. The delay applies to each of the 64 rounds,
// so 10 asks for 640 ms of pauses in total. Modes without a DAC palette return with the screen
// untouched.
void FadeToBlack(ScriptSession& s) {
  const int16_t delay_ms = ReadNumber(s);
  int count = 0;
  switch (DisplayModeOf(s.display.VideoMode).palette) {
    case PaletteKind::kDac16:
      count = 16;
      break;
    case PaletteKind::kDac256:
      count = 256;
      break;
    default:
      return;
  }
  std::array<uint8_t, 256 * 3> saved{};
  std::array<uint8_t, 256 * 3> working{};
  // One copy stays as read for the restore at the end, while the other is counted down. In
  // 16-colour modes just the first 48 bytes of each are used.
  GfxGetDacs(s.gfx, 0, count, saved.data());
  GfxGetDacs(s.gfx, 0, count, working.data());
  for (int round = 0; round < 64; ++round) {
    for (int i = 0; i < count * 3; ++i) {
      if (working[i] != 0) --working[i];
    }
    ScriptPause(s, delay_ms);
    GfxSetDacs(s.gfx, 0, count, working.data());
  }
  // Erased while the palette is still dark; restoring the colours first would make the faded
  // picture flash up again.
  GfxErase(s.gfx);
  GfxSetDacs(s.gfx, 0, count, saved.data());
}

}  // namespace talpa

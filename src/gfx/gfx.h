#pragma once
// The graphics kit: modes, drawing, image blocks, ROM and stroke text,
// palettes, pictures and the mouse. It draws into the platform's video memory
// and knows nothing of screens or menus.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font_addon.h"
#include "gfx/mode_numbers.h"
#include "gfx/stroke_state.h"
#include "gfx/words/screen_words.h"
#include "platform/platform_config.h"

namespace talpa {

struct Platform;

struct GfxClip {
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

struct Gfx {
  explicit Gfx(Platform& p) : platform(&p) {}
  Platform* platform;  // not owned

  int mode = 3;  // kit mode number
  int width_px = 80;
  int height_px = 25;
  int colours = 16;
  // Kit state reset by a mode set.
  int cur_x = 0, cur_y = 0;
  int color = 0;
  GfxClip clip;
  int box_depth_x = 1, box_depth_y = 1;
  int justify_x = -1, justify_y = -1;  // left, bottom
  // Palettes.
  std::array<uint8_t, 17> ega_registers{};        // 16 registers + overscan
  std::array<std::array<uint8_t, 3>, 256> dac{};  // 0..63 each
  int cga_palette = 0;
  int cga_background = 0;
  // Mouse driver state.
  bool mouse_initialised = false;
  bool mouse_visible = false;
  // Stroke text and the font add-on.
  StrokeState stroke;
  FontAddon fonts;
  uint32_t random_state = 1;  // the fade-out's pseudo-random order
  ScreenWords words;          // the texts drawn and still on the screen
};

// --- modes ---
int GfxTestMode(Gfx& g, int mode, int pages = 0);   // 1 available, 0 not (by --adapter)
bool GfxAdapterHasMode(Adapter adapter, int mode);  // the modes an adapter has
void GfxSetMode(Gfx& g, int mode);
int GfxGetMode(const Gfx& g);
int GfxSvgaInit(Gfx& g, int which);  // chipset number, 0 if none
// Width - 1 and height - 1; in the text modes 79 and 24 (character cells).
int GfxMaxX(const Gfx& g);
int GfxMaxY(const Gfx& g);

// --- state ---
void GfxMoveTo(Gfx& g, int x, int y);
int GfxGetX(const Gfx& g);
int GfxGetY(const Gfx& g);
void GfxSetColor(Gfx& g, int c);
int GfxGetColor(const Gfx& g);
void GfxSetClip(Gfx& g, int min_x, int max_x, int min_y, int max_y);

// --- drawing ---
void GfxPoint(Gfx& g, int x, int y);          // clipped
int GfxGetPixel(const Gfx& g, int x, int y);  // 0 outside the screen
void GfxDrawTo(Gfx& g, int x, int y);
void GfxDashTo(Gfx& g, int x, int y, uint16_t pattern);
// "Unclipped" in the system's terms, yet never writes outside the framebuffer.
void GfxFillRect(Gfx& g, int min_x, int max_x, int min_y, int max_y);
void GfxFillRectClipped(Gfx& g, int min_x, int max_x, int min_y, int max_y);
void GfxSetBoxDepth(Gfx& g, int dx, int dy);
void GfxDrawBox(Gfx& g, int min_x, int max_x, int min_y, int max_y);
void GfxDrawBoxXor(Gfx& g, int min_x, int max_x, int min_y, int max_y);
void GfxCircle(Gfx& g, int r);
void GfxEllipse(Gfx& g, int rx, int ry);
void GfxPaint(Gfx& g, int x, int y);
void GfxErase(Gfx& g);
void GfxFadeOut(Gfx& g, int delay);

// --- image blocks (lower-left corner at the current position) ---
// A block is GfxImageSize bytes: a 4-byte header, then the rows top to bottom,
// `width_bytes` each, pixels packed 1, 2, 4 or 8 bits as the mode has colours.
// The caller allocates it; an empty block is sized by GfxGetImage. Only the
// rows the block's bytes hold are used, and only on-screen pixels are written.
int32_t GfxImageSize(const Gfx& g, int width_px, int height);
void GfxGetImage(Gfx& g, std::vector<uint8_t>& block, int width_bytes, int height);
void GfxPutImage(Gfx& g, const std::vector<uint8_t>& block, int width_bytes, int height);
void GfxPutImageFlipped(Gfx& g, const std::vector<uint8_t>& block, int width_bytes, int height);

// --- ROM text ---
void GfxJustify(Gfx& g, int xj, int yj);
void GfxText(Gfx& g, std::string_view text, int n);  // the current position stays
int GfxCharWidth(const Gfx& g);                      // 8, 9 in mode 11
int GfxCharHeight(const Gfx& g);                     // the ROM font height used in this mode

// --- stroke text ---
void GfxSetWorld(Gfx& g, double xmin, double xmax, double ymin, double ymax);
void GfxSetAngle(Gfx& g, double degrees);
void GfxSetRatio(Gfx& g, double ratio);
void GfxSetSize(Gfx& g, double size_px);
void GfxStrokeText(Gfx& g, std::string_view text, int n, int placement);

// --- palette ---
// Modes 14/16: EGA register `number` := value. Mode 18: DAC entry `number` := the
// EGA colour `value`. Mode 4: CGA palette `number & 1`, low intensity if
// `number & 2`, background `value`. Other modes: nothing.
void GfxSetPalette(Gfx& g, int number, int value);
void GfxSetPalettes(Gfx& g, const std::array<uint16_t, 16>& values);
void GfxSetRgb(Gfx& g, int number, int r, int gr, int b);
void GfxGetDacs(const Gfx& g, int start, int count, uint8_t* rgb);  // 3 bytes an entry
void GfxSetDacs(Gfx& g, int start, int count, const uint8_t* rgb);

// --- pictures ---
// Flags of GfxShowPcx and GfxShowGif.
namespace picture_flag {
// The picture's own palette is not loaded (PCX only: a GIF always loads its own).
inline constexpr int kKeepPalette = 1;
inline constexpr int kAtCurrentPosition = 2;  // placed at the current position, not its own
}  // namespace picture_flag
// The kit's own answers: 0 shown (in part, perhaps), 1 no file to read (none,
// or larger than any picture), 2 not shown; GfxShowPcxBytes and
// GfxShowGifBytes (picture_show.h) say why.
int GfxShowPcx(Gfx& g, std::string_view name, int flags);
int GfxShowGif(Gfx& g, std::string_view name, int flags);

// --- mouse ---
void GfxMouseFin(Gfx& g);
int GfxMouseInit(Gfx& g);
void GfxMouseVisible(Gfx& g, int on);
void GfxMouseMoveTo(Gfx& g, int x, int y);
void GfxMousePos(Gfx& g, int& x, int& y, int& buttons);

}  // namespace talpa

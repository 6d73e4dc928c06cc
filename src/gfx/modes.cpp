// Modes: which exist on the configured adapter, and setting one up in video
// memory with the kit state and palettes a fresh mode starts with.
#include <algorithm>
#include <array>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace gfx_detail {
namespace {

// Pixel aspects make every graphics mode fill a 4:3 picture. The text modes
// give the aspect of their 8x16 rendering (640x400).
constexpr std::array<ModeInfo, 11> kModes{{
    {mode::kText, false, 80, 25, 0, 4, {5, 6}, 16, 8},
    {mode::kCga4, true, 320, 200, 4, 1, {5, 6}, 8, 8},
    {mode::kCga2, true, 640, 200, 2, 1, {5, 12}, 8, 8},
    {mode::kMonoText, false, 80, 25, 0, 1, {5, 6}, 14, 8},
    // The Hercules line height leaves room for the 8-row characters only.
    {mode::kHercules, true, 720, 348, 2, 2, {29, 45}, 8, 9},
    {mode::kEga200, true, 640, 200, 16, 4, {5, 12}, 8, 8},
    {mode::kEga350, true, 640, 350, 16, 2, {35, 48}, 14, 8},
    {mode::kVga16, true, 640, 480, 16, 2, {1, 1}, 16, 8},
    {mode::kVga256, true, 320, 200, 256, 4, {5, 6}, 8, 8},
    // 320x480 has a 12-pixel line height: the 8-row characters again.
    {mode::kVga256Tall, true, 320, 480, 256, 2, {2, 1}, 8, 8},
    {mode::kSvga256, true, 640, 480, 256, 2, {1, 1}, 16, 8},
}};

void ResetTextScreen(TextScreen& text, bool mono) {
  text.cells.fill(TextCell{});
  text.cursor_col = 0;
  text.cursor_row = 0;
  text.attr = 0x07;
  text.mono = mono;
}

}  // namespace

const ModeInfo* FindMode(int mode) {
  for (const ModeInfo& m : kModes) {
    if (m.mode == mode) return &m;
  }
  return nullptr;
}

int BitsPerPixel(const Gfx& g) {
  switch (g.colours) {
    case 2:
      return 1;
    case 4:
      return 2;
    case 16:
      return 4;
    default:
      return 8;
  }
}

}  // namespace gfx_detail

using namespace gfx_detail;

bool GfxAdapterHasMode(Adapter adapter, int mode) {
  switch (adapter) {
    case Adapter::kSvga:
      return mode != mode::kMonoText && mode != mode::kHercules;
    case Adapter::kVga:
      return mode != mode::kMonoText && mode != mode::kHercules && mode != mode::kSvga256;
    case Adapter::kEga:
      return mode == mode::kText || mode == mode::kCga4 || mode == mode::kCga2 ||
             mode == mode::kEga200 || mode == mode::kEga350;
    case Adapter::kCga:
      return mode == mode::kText || mode == mode::kCga4 || mode == mode::kCga2;
    case Adapter::kHerc:
      return mode == mode::kMonoText || mode == mode::kHercules;
    case Adapter::kMono:
      return mode == mode::kMonoText;
  }
  return false;
}

int GfxTestMode(Gfx& g, int mode, int pages) {
  const ModeInfo* m = FindMode(mode);
  if (!m || pages < 0 || pages > m->pages) return 0;
  return GfxAdapterHasMode(g.platform->config.adapter, mode) ? 1 : 0;
}

// A mode the adapter lacks is not set: the kit keeps the mode it had, so the
// caller sees the old number from GfxGetMode.
void GfxSetMode(Gfx& g, int mode) {
  if (!GfxTestMode(g, mode)) return;
  const ModeInfo& m = *FindMode(mode);
  g.mode = mode;
  g.width_px = m.width_px;
  g.height_px = m.height_px;
  g.colours = m.colours;
  g.cur_x = 0;
  g.cur_y = 0;
  g.color = 0;
  g.clip = {0, m.width_px - 1, 0, m.height_px - 1};
  g.box_depth_x = 1;
  g.box_depth_y = 1;
  g.justify_x = -1;
  g.justify_y = -1;
  g.ega_registers = DefaultEgaRegisters();
  g.dac = DefaultDac();
  // The BIOS start: CGA palette 1 (cyan, magenta, white) on black.
  g.cga_palette = 1;
  g.cga_background = 0;
  g.words.Clear();
  g.words.SetHighlight("");

  VideoMemory& v = Video(g);
  v.graphics = m.graphics;
  v.aspect = m.aspect;
  if (m.graphics) {
    v.width_px = m.width_px;
    v.height_px = m.height_px;
    v.pixels.assign(static_cast<std::size_t>(m.width_px) * m.height_px, 0);
  } else {
    v.width_px = 0;
    v.height_px = 0;
    v.pixels.clear();
    ResetTextScreen(v.text, mode == mode::kMonoText);
  }
  PresentPalette(g);
}

int GfxGetMode(const Gfx& g) {
  return g.mode;
}

int GfxSvgaInit(Gfx& g, int /*which*/) {
  return g.platform->config.adapter == Adapter::kSvga ? 1 : 0;
}

// In the text modes the extent is in character cells: 79 by 24.
int GfxMaxX(const Gfx& g) {
  return g.width_px - 1;
}
int GfxMaxY(const Gfx& g) {
  return g.height_px - 1;
}

}  // namespace talpa

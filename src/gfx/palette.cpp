// Palettes: the EGA palette registers (modes 14 and 16), the VGA DAC (modes
// 18, 20, 23 and 25) and the CGA palettes of mode 4, and what they show.
//
// In mode 18 colour c shows DAC entry c: the DAC starts with the 16 EGA
// colours, and a palette register write there loads the EGA colour into that
// DAC entry, so both ways of changing colours work and RestoreModePalette's
// DAC copy covers both.
//
// Mode 4: GfxSetPalette (number, value) selects CGA palette `number & 1`
// (0 green/red/yellow, 1 cyan/magenta/white), high intensity unless bit 1 of
// `number` is set, and `value` (0..15) as the background colour shown for
// pixel 0. So (0, 1) is palette 0 at high intensity on blue.
#include <array>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace gfx_detail {
namespace {

constexpr std::array<uint8_t, 16> kPowerOnRegisters{0,  1,  2,  3,  4,  5,  20, 7,
                                                    56, 57, 58, 59, 60, 61, 62, 63};

uint8_t Component(bool primary, bool secondary, uint8_t high, uint8_t low) {
  return static_cast<uint8_t>((primary ? high : 0) + (secondary ? low : 0));
}

// An EGA rgbRGB value as 6-bit DAC components.
std::array<uint8_t, 3> EgaToDac(uint8_t v) {
  return {Component(v & 4, v & 32, 42, 21), Component(v & 2, v & 16, 42, 21),
          Component(v & 1, v & 8, 42, 21)};
}

bool UsesEgaRegisters(int mode) {
  return mode == 14 || mode == 16;
}
bool UsesDac(int mode) {
  return mode == 18 || mode == 20 || mode == 23 || mode == 25;
}

void SetDacEntry(Gfx& g, int index, int r, int gr, int b) {
  if (index < 0 || index > 255) return;
  // The DAC keeps six bits of what is written, as the hardware does.
  g.dac[index] = {static_cast<uint8_t>(r & 63), static_cast<uint8_t>(gr & 63),
                  static_cast<uint8_t>(b & 63)};
}

}  // namespace

std::array<uint8_t, 17> DefaultEgaRegisters() {
  std::array<uint8_t, 17> regs{};
  for (int i = 0; i < 16; ++i) regs[i] = kPowerOnRegisters[i];
  return regs;
}

std::array<std::array<uint8_t, 3>, 256> DefaultDac() {
  std::array<std::array<uint8_t, 3>, 256> dac{};
  for (int i = 0; i < 16; ++i) dac[i] = EgaToDac(kPowerOnRegisters[i]);
  constexpr std::array<uint8_t, 16> kGreys{0,  5,  8,  11, 14, 17, 20, 24,
                                           28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) dac[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  // Nine rings of 24 hues: three intensities, each at three saturations.
  constexpr uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Level indices of (r, g, b) round the wheel: blue, magenta, red, yellow, green, cyan.
  constexpr uint8_t kWheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  int index = 32;
  for (const auto& levels : kLevels) {
    for (const auto& hue : kWheel) {
      dac[index++] = {levels[hue[0]], levels[hue[1]], levels[hue[2]]};
    }
  }
  return dac;  // 248..255 stay black
}

Rgb8 EgaRegisterRgb(uint8_t v) {
  return {Component(v & 4, v & 32, 0xAA, 0x55), Component(v & 2, v & 16, 0xAA, 0x55),
          Component(v & 1, v & 8, 0xAA, 0x55)};
}

Rgb8 DacRgb(const std::array<uint8_t, 3>& e) {
  auto scale = [](uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); };
  return {scale(e[0]), scale(e[1]), scale(e[2])};
}

Rgb8 IrgbRgb(int c) {
  const bool bright = c & 8;
  Rgb8 rgb{Component(c & 4, bright, 0xAA, 0x55), Component(c & 2, bright, 0xAA, 0x55),
           Component(c & 1, bright, 0xAA, 0x55)};
  if ((c & 15) == 6) rgb.g = 0x55;  // brown, not dark yellow
  return rgb;
}

void PresentPalette(Gfx& g) {
  std::array<Rgb8, 256>& pal = Video(g).palette;
  pal.fill(Rgb8{});
  if (UsesEgaRegisters(g.mode)) {
    for (int i = 0; i < 16; ++i) pal[i] = EgaRegisterRgb(g.ega_registers[i]);
  } else if (UsesDac(g.mode)) {
    for (int i = 0; i < 256; ++i) pal[i] = DacRgb(g.dac[i]);
  } else if (g.mode == 4) {
    const int base = (g.cga_palette & 1) ? 3 : 2;  // cyan or green first
    const int intensity = (g.cga_palette & 2) ? 0 : 8;
    pal[0] = IrgbRgb(g.cga_background & 15);
    for (int i = 0; i < 3; ++i) pal[1 + i] = IrgbRgb(base + 2 * i + intensity);
  } else if (g.colours == 2) {
    pal[1] = {0xFF, 0xFF, 0xFF};
  } else {
    for (int i = 0; i < 16; ++i) pal[i] = IrgbRgb(i);  // text attributes
  }
  Video(g).Touch();
}

}  // namespace gfx_detail

using namespace gfx_detail;

void GfxSetPalette(Gfx& g, int number, int value) {
  if (UsesEgaRegisters(g.mode)) {
    if (number < 0 || number > 16) return;  // 16 is the overscan register
    g.ega_registers[number] = static_cast<uint8_t>(value & 63);
  } else if (g.mode == 18) {
    if (number < 0 || number > 15) return;
    g.dac[number] = EgaToDac(static_cast<uint8_t>(value & 63));
  } else if (g.mode == 4) {
    if (number < 0 || number > 3) return;
    g.cga_palette = number;
    g.cga_background = value & 15;
  } else {
    return;
  }
  PresentPalette(g);
}

void GfxSetPalettes(Gfx& g, const std::array<uint16_t, 16>& values) {
  if (UsesEgaRegisters(g.mode)) {
    for (int i = 0; i < 16; ++i) g.ega_registers[i] = static_cast<uint8_t>(values[i] & 63);
  } else if (g.mode == 18) {
    for (int i = 0; i < 16; ++i) g.dac[i] = EgaToDac(static_cast<uint8_t>(values[i] & 63));
  } else {
    return;
  }
  PresentPalette(g);
}

void GfxSetRgb(Gfx& g, int number, int r, int gr, int b) {
  if (number < 0 || number > 255) return;
  SetDacEntry(g, number, r, gr, b);
  PresentPalette(g);
}

void GfxGetDacs(const Gfx& g, int start, int count, uint8_t* rgb) {
  if (!rgb || count <= 0) return;
  // Only entries 0..255 are copied; the others' bytes are left as they were.
  const int64_t first = std::max<int64_t>(start, 0);
  const int64_t last = std::min<int64_t>(int64_t{start} + count - 1, 255);
  for (int64_t i = first; i <= last; ++i) {
    uint8_t* out = rgb + 3 * (i - start);
    out[0] = g.dac[i][0];
    out[1] = g.dac[i][1];
    out[2] = g.dac[i][2];
  }
}

void GfxSetDacs(Gfx& g, int start, int count, const uint8_t* rgb) {
  if (!rgb || count <= 0) return;
  const int64_t first = std::max<int64_t>(start, 0);
  const int64_t last = std::min<int64_t>(int64_t{start} + count - 1, 255);
  if (first > last) return;
  for (int64_t i = first; i <= last; ++i) {
    const uint8_t* in = rgb + 3 * (i - start);
    SetDacEntry(g, static_cast<int>(i), in[0], in[1], in[2]);
  }
  PresentPalette(g);
}

}  // namespace talpa

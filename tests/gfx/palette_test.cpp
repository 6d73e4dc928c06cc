// Palettes: the default colours of each mode family, and what each palette
// operation shows.
#include <array>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

struct RgbCase {
  int index;
  Rgb8 rgb;
};

class GfxPalette : public KitTest {};

TEST_F(GfxPalette, EgaPowerOnColours) {
  const RgbCase cases[] = {
      {0, {0, 0, 0}},          {1, {0, 0, 0xAA}},        {2, {0, 0xAA, 0}},
      {6, {0xAA, 0x55, 0}},    {7, {0xAA, 0xAA, 0xAA}},  {8, {0x55, 0x55, 0x55}},
      {9, {0x55, 0x55, 0xFF}}, {14, {0xFF, 0xFF, 0x55}}, {15, {0xFF, 0xFF, 0xFF}},
  };
  for (int mode : {14, 16}) {
    SetUpKit(mode);
    for (const RgbCase& c : cases) EXPECT_EQ(video().palette[c.index], c.rgb) << mode;
    EXPECT_EQ(g().ega_registers[6], 20);
    EXPECT_EQ(g().ega_registers[15], 63);
  }
}

TEST_F(GfxPalette, EgaRegisterValuesMapToRgb) {
  const RgbCase cases[] = {
      // value rgbRGB: primaries 0xAA, secondaries 0x55
      {0b000100, {0xAA, 0, 0}}, {0b100000, {0x55, 0, 0}}, {0b100100, {0xFF, 0, 0}},
      {0b010010, {0, 0xFF, 0}}, {0b001001, {0, 0, 0xFF}}, {0b111111, {0xFF, 0xFF, 0xFF}},
      {64 + 1, {0, 0, 0xAA}},  // only six bits count
  };
  SetUpKit(16);
  for (const RgbCase& c : cases) {
    GfxSetPalette(g(), 5, c.index);
    EXPECT_EQ(video().palette[5], c.rgb) << c.index;
  }
  const uint64_t before = video().generation;
  GfxSetPalette(g(), 17, 4);  // no such register
  GfxSetPalette(g(), -1, 4);
  EXPECT_EQ(video().palette[5], (Rgb8{0, 0, 0xAA}));
  EXPECT_EQ(before, video().generation);

  std::array<uint16_t, 16> all{};
  for (int i = 0; i < 16; ++i) all[i] = static_cast<uint16_t>(63 - i);
  GfxSetPalettes(g(), all);
  EXPECT_EQ(video().palette[0], (Rgb8{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(video().palette[15], (Rgb8{0x55, 0x55, 0}));  // 48
}

TEST_F(GfxPalette, VgaDacDefaultsAndRgbMapping) {
  for (int mode : {18, 20, 23, 25}) {
    SetUpKit(mode);
    uint8_t dac[256 * 3] = {};
    GfxGetDacs(g(), 0, 256, dac);
    // The first 16 are the EGA colours in six bits; 32 starts the hue wheel at blue.
    EXPECT_EQ(dac[3 * 6 + 0], 42);
    EXPECT_EQ(dac[3 * 6 + 1], 21);
    EXPECT_EQ(dac[3 * 6 + 2], 0);
    EXPECT_EQ(dac[3 * 15 + 1], 63);
    EXPECT_EQ(dac[3 * 31 + 0], 63);  // white end of the grey ramp
    EXPECT_EQ(dac[3 * 32 + 2], 63);
    EXPECT_EQ(dac[3 * 32 + 0], 0);
    EXPECT_EQ(video().palette[6], (Rgb8{170, 85, 0}));
    EXPECT_EQ(video().palette[15], (Rgb8{255, 255, 255}));
  }
  // DAC value v shows v * 255 / 63, rounded.
  SetUpKit(25);
  const struct {
    int v;
    uint8_t shown;
  } levels[] = {{0, 0}, {1, 4}, {21, 85}, {31, 125}, {32, 130}, {42, 170}, {63, 255}};
  for (const auto& l : levels) {
    GfxSetRgb(g(), 200, l.v, 0, 63);
    EXPECT_EQ(video().palette[200], (Rgb8{l.shown, 0, 255})) << l.v;
  }
}

TEST_F(GfxPalette, DacWritesKeepSixBitsAndIgnoreBadIndices) {
  SetUpKit(25);
  GfxSetRgb(g(), 10, 64 + 5, -1, 63);
  uint8_t rgb[3] = {};
  GfxGetDacs(g(), 10, 1, rgb);
  EXPECT_EQ(rgb[0], 5);
  EXPECT_EQ(rgb[1], 63);
  EXPECT_EQ(rgb[2], 63);
  GfxSetRgb(g(), 256, 1, 1, 1);
  GfxSetRgb(g(), -1, 1, 1, 1);

  // A range that runs off both ends touches only entries 0..255 and only the
  // caller's bytes that belong to them.
  std::array<uint8_t, 3 * 300> in{};
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i % 64);
  GfxSetDacs(g(), -20, 300, in.data());
  std::array<uint8_t, 3 * 300> out{};
  out.fill(0xEE);
  GfxGetDacs(g(), -20, 300, out.data());
  EXPECT_EQ(out[0], 0xEE);                                 // index -20
  EXPECT_EQ(out[3 * 20], in[3 * 20]);                      // index 0
  EXPECT_EQ(out[3 * 275 + 2], in[3 * 275 + 2]);            // index 255
  EXPECT_EQ(out[3 * 276], 0xEE);                           // index 256
  EXPECT_EQ(video().palette[255], (Rgb8{231, 235, 239}));  // 57, 58, 59
  GfxSetDacs(g(), 0, 0, in.data());
  GfxSetDacs(g(), 0, -5, in.data());
  GfxGetDacs(g(), 300, 2, out.data());
  GfxSetDacs(g(), 0, 3, nullptr);
}

TEST_F(GfxPalette, Mode18PaletteRegistersLoadTheDac) {
  SetUpKit(18);
  GfxSetPalette(g(), 1, 0b000100);  // red
  uint8_t rgb[3] = {};
  GfxGetDacs(g(), 1, 1, rgb);
  EXPECT_EQ(rgb[0], 42);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 0);
  EXPECT_EQ(video().palette[1], (Rgb8{170, 0, 0}));
  GfxSetRgb(g(), 1, 0, 63, 0);
  EXPECT_EQ(video().palette[1], (Rgb8{0, 255, 0}));
}

TEST_F(GfxPalette, CgaPalettesInMode4) {
  struct Case {
    int number, value;
    Rgb8 c0, c1, c2, c3;
  };
  const Case cases[] = {
      // palette 0 high intensity on blue: what start-up asks for
      {0, 1, {0, 0, 0xAA}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}},
      {1, 0, {0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}},
      {2, 0, {0, 0, 0}, {0, 0xAA, 0}, {0xAA, 0, 0}, {0xAA, 0x55, 0}},
      {3, 4, {0xAA, 0, 0}, {0, 0xAA, 0xAA}, {0xAA, 0, 0xAA}, {0xAA, 0xAA, 0xAA}},
  };
  SetUpKit(4);
  EXPECT_EQ(video().palette[3], (Rgb8{0xFF, 0xFF, 0xFF}));  // BIOS start: palette 1
  for (const Case& c : cases) {
    GfxSetPalette(g(), c.number, c.value);
    EXPECT_EQ(video().palette[0], c.c0) << c.number;
    EXPECT_EQ(video().palette[1], c.c1) << c.number;
    EXPECT_EQ(video().palette[2], c.c2) << c.number;
    EXPECT_EQ(video().palette[3], c.c3) << c.number;
  }
  GfxSetPalette(g(), 4, 2);  // not a palette number: unchanged
  EXPECT_EQ(video().palette[0], (Rgb8{0xAA, 0, 0}));
}

TEST_F(GfxPalette, TwoColourModesAreBlackAndWhite) {
  SetUpKit(6);
  EXPECT_EQ(video().palette[0], (Rgb8{0, 0, 0}));
  EXPECT_EQ(video().palette[1], (Rgb8{255, 255, 255}));
  GfxSetPalette(g(), 1, 4);
  GfxSetRgb(g(), 1, 63, 0, 0);
  EXPECT_EQ(video().palette[1], (Rgb8{255, 255, 255}));
  // Drawing uses the colour's low bit only.
  GfxSetColor(g(), 15);
  GfxPoint(g(), 0, 0);
  EXPECT_EQ(GfxGetPixel(g(), 0, 0), 1);
}

}  // namespace
}  // namespace talpa::test

// What a PCX file's colours mean, and why a file is refused: the verdicts
// --check and the picture tool print.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/pcx_decode.h"
#include "gfx/picture_show.h"
#include "pictures/picture_files.h"
#include "text/text_fixture.h"

namespace talpa::test {
namespace {

using picture::Refusal;

// Builds small PCX files with MakePcx, shows them and checks the palette left in the DAC or the
// verdict returned. Colour cases pass from a header palette through ShownColours to Same; refusal
// cases patch or cut one good 8-bit file and want the same reason from GfxShowPcxBytes and
// pcx::Describe. Span lends out the string's bytes without a copy, so the string must outlive the
// span; a temporary from MakePcx lasts just long enough when passed straight into a call.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// 19 pixels do not end on a byte boundary below 8 bits: at 1 bit a row needs 3 bytes, with 5 bits
// to spare. No palette is set, so callers add one or test its absence.
PcxPicture Small(int bits, int planes, int version = 5) {
  PcxPicture p;
  p.version = version;
  p.bits = bits;
  p.planes = planes;
  p.width = 19;
  p.height = 5;
  p.pixels = Pattern(19, 5, 1 << (bits * planes));
  return p;
}

// The DAC entries 0 .. n-1 of a mode 18 session after showing `file`.
std::vector<Rgb> ShownColours(const std::string& file, int n) {
  auto s = MakeTestSession();
  GfxSetMode(s->gfx, 18);
  EXPECT_TRUE(GfxShowPcxBytes(s->gfx, Span(file), 0).Whole());
  std::vector<Rgb> c;
  for (int i = 0; i < n; ++i) {
    // Shifting back to 8 bits leaves the low two bits zero: 255 is stored as 63 and returns as
    // 252.
    c.push_back({static_cast<uint8_t>(s->gfx.dac[i][0] << 2),
                 static_cast<uint8_t>(s->gfx.dac[i][1] << 2),
                 static_cast<uint8_t>(s->gfx.dac[i][2] << 2)});
  }
  return c;
}

// Compares only the six bits the DAC keeps, so 255 and 252 count as equal. The sizes are checked
// first because the loop indexes both lists.
bool Same(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].r >> 2 != b[i].r >> 2 || a[i].g >> 2 != b[i].g >> 2 || a[i].b >> 2 != b[i].b >> 2) {
      return false;
    }
  }
  return true;
}

std::vector<Rgb> Ega(int n) {
  std::vector<Rgb> c;
  for (int i = 0; i < n; ++i) {
    const auto& e = picture::kEgaColours[static_cast<std::size_t>(i)];
    c.push_back({e.r, e.g, e.b});
  }
  return c;
}

TEST(PcxColours, WhatTheHeaderMeans) {
  const std::vector<Rgb> bw = {{0, 0, 0}, {255, 255, 255}};
  const std::vector<Rgb> two = {{200, 40, 0}, {0, 80, 240}};
  std::vector<Rgb> sixteen;
  for (int i = 0; i < 16; ++i) {
    // Blue 77 is 19 in 6 bits, while EGA components give 0, 21, 42 or 63, so these colours cannot
    // be mistaken for the EGA fallback.
    sixteen.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 8), 77});
  }
  struct Case {
    const char* what;
    PcxPicture picture;
    std::vector<Rgb> header;
    // Its length also sets how many DAC entries are read back: 8 for three planes, although that
    // header holds 16 colours.
    std::vector<Rgb> shown;
  };
  // The header's colours are passed over in version 3, when a one-bit picture has two equal
  // entries, and when 16 colours are all black. One bit then falls back to black and white, more
  // bits to the first EGA colours.
  const Case cases[] = {
      // Pillow writes version 2 with an all-zero palette: entries 0 and 1 alike.
      {"one bit, header all zero", Small(1, 1, 2), {}, bw},
      {"one bit, two equal entries", Small(1, 1), {{9, 9, 9}, {9, 9, 9}}, bw},
      {"one bit, version 3", Small(1, 1, 3), two, bw},
      {"one bit, two colours", Small(1, 1), two, two},
      {"16 colours, version 3", Small(1, 4, 3), sixteen, Ega(16)},
      {"16 colours, header all black", Small(1, 4), {}, Ega(16)},
      {"16 colours in the header", Small(1, 4), sixteen, sixteen},
      {"8 colours in 3 planes", Small(1, 3), sixteen, {sixteen.begin(), sixteen.begin() + 8}},
      {"16 colours packed", Small(4, 1), sixteen, sixteen},
      {"4 colours in 2 planes, version 3", Small(1, 2, 3), sixteen, Ega(4)},
  };
  for (const Case& c : cases) {
    PcxPicture p = c.picture;
    p.header_palette = c.header;
    EXPECT_TRUE(Same(ShownColours(MakePcx(p), static_cast<int>(c.shown.size())), c.shown))
        << c.what;
  }
}

TEST(PcxColours, WithoutThe256ColourTailTheCurrentPaletteStays) {
  for (const auto& [bits, planes] :
       std::vector<std::pair<int, int>>{{8, 1}, {2, 4}, {4, 2}, {2, 3}}) {
    auto s = MakeTestSession();
    GfxSetMode(s->gfx, 25);
    // Makes the DAC differ from the mode's own palette, so that a reset to the defaults would show
    // up as well as a wrongly loaded palette.
    GfxSetRgb(s->gfx, 5, 1, 2, 3);
    const auto before = s->gfx.dac;
    const PcxPicture p = Small(bits, planes);
    EXPECT_TRUE(GfxShowPcxBytes(s->gfx, Span(MakePcx(p)), 0).Whole()) << bits << "x" << planes;
    EXPECT_EQ(s->gfx.dac, before) << bits << "x" << planes;
    // Shows that the picture was drawn, not merely that the palette was left alone.
    EXPECT_EQ(s->platform.video.pixels[1], p.pixels[1]);
  }
}

TEST(PcxVerdicts, EachRefusalSaysWhy) {
  PcxPicture good = Small(8, 1);
  const std::string ok = MakePcx(good);
  // Works on a copy of `ok` and returns it by value, so a case can chain a second change, as the
  // 12-bit one does for the plane count at byte 65.
  auto patched = [&](int at, std::initializer_list<uint8_t> bytes) {
    std::string f = ok;
    for (uint8_t b : bytes) f[at++] = static_cast<char>(b);
    return f;
  };
  struct Case {
    std::string bytes;
    Refusal refusal;
    const char* reason;
  };
  // The window's corners are inclusive: a right edge of 0x1000 = 4096 from left edge 0 makes 4097
  // columns, one over the limit. Cutting at 129 leaves a single data byte after the header, so the
  // first row cannot be filled.
  const Case cases[] = {
      {"", Refusal::kUnknownFormat, "empty file, not a PCX picture"},
      {"GIF89a", Refusal::kUnknownFormat, "not a PCX picture"},
      {ok.substr(0, 100), Refusal::kDamaged, "PCX header cut short (100 of 128 bytes)"},
      {patched(1, {6}), Refusal::kUnknownFormat, "unknown PCX version 6"},
      {patched(2, {0}), Refusal::kLayout,
       "PCX encoding 0 cannot be shown (run-length encoding only)"},
      {patched(65, {3}), Refusal::kLayout, "24-bit PCX cannot be shown (2, 4, 16 or 256 colours)"},
      {patched(65, {4}), Refusal::kLayout, "32-bit PCX cannot be shown (2, 4, 16 or 256 colours)"},
      {patched(3, {4}).replace(65, 1, 1, '\x03'), Refusal::kLayout,
       "12-bit PCX (4 bits x 3 planes) cannot be shown (2, 4, 16 or 256 colours)"},
      {patched(3, {3}), Refusal::kDamaged, "3 bits a pixel is no PCX layout"},
      {patched(65, {0}), Refusal::kDamaged, "0 planes is no PCX layout"},
      {patched(4, {9, 0, 0, 0, 8, 0}), Refusal::kDamaged, "bad picture window (9, 0) to (8, 4)"},
      {patched(8, {0x00, 0x10}), Refusal::kTooLarge, "4097 x 5 pixels is larger than 4096 x 4096"},
      {patched(66, {7, 0}), Refusal::kDamaged, "7 bytes a line cannot hold 19 pixels (19 needed)"},
      {ok.substr(0, 129), Refusal::kPartial, "the data ends in row 1 of 5 (cut short)"},
  };
  for (const Case& c : cases) {
    auto s = MakeTestSession();
    GfxSetMode(s->gfx, 25);
    const picture::Verdict v = GfxShowPcxBytes(s->gfx, Span(c.bytes), 0);
    EXPECT_EQ(v.refusal, c.refusal) << c.reason;
    EXPECT_EQ(v.why.reason, c.reason);
    EXPECT_EQ(pcx::Describe(Span(c.bytes)).verdict.why.reason, c.reason) << "the same for info";
  }
}

}  // namespace
}  // namespace talpa::test

// The picture tool: PNG to PCX and back for every colour depth, GIF output,
// and refusing bad input without touching the input.

#include <gtest/gtest.h>

#include <string>

#include "lib/gif_writer.h"
#include "lib/indexed_image.h"
#include "lib/pcx_codec.h"
#include "lib/tool_io.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// An image using exactly `colours` colours in a pattern that defeats RLE in
// places and feeds it long runs in others.
tools::IndexedImage Pattern(int colours, int w, int h) {
  tools::IndexedImage img;
  img.width = w;
  img.height = h;
  for (int i = 0; i < colours; ++i) {
    // The casts keep the low eight bits: entry 7 gets red 7 * 37 = 259, stored as 3. Because 37 is
    // odd, red differs for each i below 256, so no two entries share a colour and a pixel that
    // changes its entry also changes its colour.
    img.palette.push_back(Rgb8{static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 11),
                               static_cast<uint8_t>((i * 71) & 0xFF)});
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // In the top half, neighbouring pixels differ by 3 modulo the colour count, so no two are
      // equal for 2, 4, 16 or 256 colours. The bottom half has runs of 40: at width 101 with 4
      // colours a row is forty 0s, forty 1s and twenty-one 2s.
      const int v = y < h / 2 ? (x * 3 + y) % colours : (x / 40) % colours;
      img.pixels.push_back(static_cast<uint8_t>(v));
    }
  }
  return img;
}

// Looks up the palette colour of each pixel in order. Two images compare equal this way even if
// their palettes are numbered differently, which a comparison of the raw pixel numbers would not
// allow. Each pixel must be below the palette size.
std::vector<Rgb8> Colours(const tools::IndexedImage& img) {
  std::vector<Rgb8> out;
  for (const uint8_t p : img.pixels) out.push_back(img.palette[p]);
  return out;
}

TEST(PictureTool, PngToPcxToPngKeepsEveryPixelForEachDepth) {
  const std::string dir = test::MakeTempDir("pictool");
  const std::string tool = test::ToolPath("talpa-picture");
  for (const int colours : {2, 4, 16, 256}) {
    SCOPED_TRACE(colours);
    // Odd widths exercise the padding of a scan line.
    const tools::IndexedImage original = Pattern(colours, 101, 37);
    ASSERT_TRUE(tools::WritePngIndexed(original, dir + "/in.png"));
    auto r = test::RunCommand(
        tool, {"to-pcx", "--colours", std::to_string(colours), "in.png", "pic.pcx"}, dir);
    // The four depths share one folder, so pic.pcx and out.png of the previous depth are still
    // there. Stopping at a failed command keeps the test from comparing a stale picture.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = test::RunCommand(tool, {"to-png", "pic.pcx", "out.png"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    tools::IndexedImage back;
    std::string error;
    ASSERT_TRUE(tools::ReadPngIndexed(dir + "/out.png", 256, back, error)) << error;
    EXPECT_EQ(back.width, original.width);
    EXPECT_EQ(back.height, original.height);
    // Compares colours, not numbers: this test leaves the tool free to reorder the palette, while
    // the snapshot test below pins the numbers.
    EXPECT_EQ(Colours(back), Colours(original));
  }
}

TEST(PictureTool, SnapshotKeepsItsColourNumbers) {
  // A snapshot's palette has 256 entries; the picture uses colours 9 and 15
  // only, and they must stay 9 and 15 so that a screen showing it keeps its
  // colours.
  tools::IndexedImage shot = Pattern(16, 16, 4);
  // The resize fills entries 16 to 255 only; the first 16 keep the colours made by Pattern, so
  // entry 9 is still {77, 156, 127}.
  shot.palette.resize(256, Rgb8{1, 2, 3});
  // If the tool numbered colours by first use, 9 and 15 would come out as 0 and 1, and the checks
  // at the end would fail.
  for (auto& p : shot.pixels) p = 9;
  shot.pixels[5] = 15;
  const std::string dir = test::MakeTempDir("pictool-numbers");
  ASSERT_TRUE(tools::WritePngIndexed(shot, dir + "/shot.png"));
  const auto r = test::RunCommand(test::ToolPath("talpa-picture"),
                                  {"to-pcx", "--colours", "16", "shot.png", "pic.pcx"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  tools::IndexedImage back;
  std::string error;
  // Decodes the PCX directly instead of going through to-png, so the numbers checked are those
  // stored in the PCX itself.
  ASSERT_TRUE(tools::DecodePcx(*tools::ReadBytes(dir + "/pic.pcx"), back, error)) << error;
  EXPECT_EQ(back.pixels[0], 9);
  EXPECT_EQ(back.pixels[5], 15);
  EXPECT_EQ(back.palette[9], shot.palette[9]);
}

TEST(PictureTool, PcxHeaderDescribesTheDepth) {
  // Bits per pixel times planes gives the depth: 16 colours are four planes of one bit, 2^(1 * 4),
  // and 256 are one plane of eight bits.
  const struct {
    int colours, bits, planes;
  } cases[] = {{2, 1, 1}, {4, 2, 1}, {16, 1, 4}, {256, 8, 1}};
  for (const auto& c : cases) {
    const auto pcx = tools::EncodePcx(Pattern(c.colours, 33, 5), c.colours);
    // The header takes 128 bytes; this must hold before the fixed offsets below are read.
    ASSERT_GE(pcx.size(), 128u);
    EXPECT_EQ(pcx[0], 10);
    EXPECT_EQ(pcx[2], 1);
    EXPECT_EQ(pcx[3], c.bits) << c.colours;
    EXPECT_EQ(pcx[65], c.planes) << c.colours;
    // The field is a little-endian 16-bit number. A width of 33 needs 5, 9, 5 and 33 bytes for the
    // four cases, all odd, so a missing padding byte shows up in each.
    EXPECT_EQ((pcx[66] | (pcx[67] << 8)) % 2, 0) << "bytes per line are even";
    if (c.colours == 256) {
      // The 256-colour palette closes the file: one marker byte and then 256 * 3 = 768 bytes,
      // which puts the marker 769 bytes from the end.
      EXPECT_EQ(pcx[pcx.size() - 769], 0x0C);
    }
  }
}

TEST(PictureTool, TooManyColoursAndBadInputAreRefused) {
  const std::string dir = test::MakeTempDir("pictool-bad");
  const std::string tool = test::ToolPath("talpa-picture");
  ASSERT_TRUE(tools::WritePngIndexed(Pattern(16, 20, 20), dir + "/sixteen.png"));
  test::WriteFile(dir + "/junk.png", "not a picture at all");
  // The bytes are all 10, the value a PCX file starts with, and there are more than 128 of them,
  // so neither a look at the first byte nor a length check on the header is enough to refuse this
  // file.
  test::WriteFile(dir + "/junk.pcx", std::string(200, '\x0a'));
  const struct {
    std::vector<std::string> args;
  } cases[] = {
      // Colour numbers that must stay but do not fit.
      {{"to-pcx", "--palette", "keep", "--colours", "4", "sixteen.png", "x.pcx"}},
      {{"to-pcx", "--palette", "ega", "--colours", "4", "sixteen.png", "x.pcx"}},
      {{"to-pcx", "--layout", "8x3", "sixteen.png", "x.pcx"}},
      {{"to-pcx", "--layout", "1x4", "--colours", "256", "sixteen.png", "x.pcx"}},
      {{"to-pcx", "--aspect", "x", "sixteen.png", "x.pcx"}},
      {{"to-gif", "--layout", "1x4", "sixteen.png", "x.gif"}},
      {{"to-pcx", "--colours", "7", "sixteen.png", "x.pcx"}},
      {{"to-pcx", "junk.png", "x.pcx"}},
      {{"to-pcx", "missing.png", "x.pcx"}},
      {{"to-png", "junk.pcx", "x.png"}},
      {{"to-png", "sixteen.png"}},
      {{"frobnicate"}},
  };
  for (const auto& c : cases) {
    const auto r = test::RunCommand(tool, c.args, dir);
    EXPECT_NE(r.exit_code, 0) << c.args[0];
    EXPECT_NE(r.err.find("talpa-picture: "), std::string::npos) << r.err;
    // Exactly one newline means that a usage text printed after the message would fail the test
    // too.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one clear line: " << r.err;
  }
}

TEST(PictureTool, NeverOverwritesItsInput) {
  const std::string dir = test::MakeTempDir("pictool-same");
  const std::string tool = test::ToolPath("talpa-picture");
  ASSERT_TRUE(tools::WritePngIndexed(Pattern(4, 10, 10), dir + "/a.png"));
  const std::string before = test::ReadFile(dir + "/a.png");
  // The second pair spells the same file as ./a.png, so comparing the two names as text is not
  // enough to pass.
  for (const auto& args : std::vector<std::vector<std::string>>{{"to-pcx", "a.png", "a.png"},
                                                                {"to-gif", "a.png", "./a.png"},
                                                                {"to-png", "a.png", "a.png"}}) {
    EXPECT_NE(test::RunCommand(tool, args, dir).exit_code, 0);
    EXPECT_EQ(test::ReadFile(dir + "/a.png"), before);
  }
}

TEST(PictureTool, HelpExplainsTheCommands) {
  const auto r = test::RunCommand(test::ToolPath("talpa-picture"), {"--help"});
  EXPECT_EQ(r.exit_code, 0);
  for (const char* word : {"to-pcx", "to-gif", "to-png", "info", "--colours", "--layout",
                           "--palette ega", "--palette keep", "--dither", "--aspect"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace talpa

// The picture tool's colour choices and pixel shapes: the 16 EGA colours in
// their numbers, error diffusion, quantization of photos, every PCX layout,
// --aspect on the way in and back, and `info`.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>

#include "gfx/picture_verdict.h"
#include "lib/colour_reduction.h"
#include "lib/indexed_image.h"
#include "lib/pcx_codec.h"
#include "lib/tool_io.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// The zero row stride tells libpng that the rows are packed without padding, which is how RgbImage
// is filled here. libpng returns 0 on failure.
bool WriteRgbPng(const tools::RgbImage& img, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(img.width);
  image.height = static_cast<png_uint_32>(img.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, img.rgb.data(), 0, nullptr) != 0;
}

tools::RgbImage Filled(int w, int h) {
  tools::RgbImage img;
  img.width = w;
  img.height = h;
  img.rgb.assign(static_cast<std::size_t>(w) * h * 3, 255);
  return img;
}

// Does no bounds check: x and y must lie inside the image. Pixels are stored row by row, three
// bytes each.
void Set(tools::RgbImage& img, int x, int y, picture::PictureRgb c) {
  uint8_t* p = &img.rgb[(static_cast<std::size_t>(y) * img.width + x) * 3];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

// Smooth gradients with some texture: thousands of colours, as a photo has.
tools::RgbImage Photo(int w, int h) {
  tools::RgbImage img = Filled(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double fx = x / static_cast<double>(w), fy = y / static_cast<double>(h);
      // The factors keep each channel inside a byte, so the casts never wrap: red stays within 7
      // to 247, green within 20 to 240 and blue within 0 to 200.
      Set(img, x, y,
          {static_cast<uint8_t>(127 + 120 * std::sin(6 * fx + 2 * fy)),
           static_cast<uint8_t>(40 + 180 * fy * fy + 20 * std::sin(x * 0.3)),
           static_cast<uint8_t>(200 * (1 - fx) * (0.5 + 0.5 * std::cos(9 * fy)))});
    }
  }
  return img;
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. After a
// failure the caller still gets an image, possibly an empty one, so check its size before indexing
// into it.
tools::IndexedImage Decode(const std::string& path) {
  tools::IndexedImage img;
  std::string error;
  const auto bytes = tools::ReadBytes(path);
  EXPECT_TRUE(bytes && tools::DecodePcx(*bytes, img, error)) << error;
  return img;
}

// Runs in `dir`, so tests can name their pictures without a path.
test::RunResult Tool(const std::vector<std::string>& args, const std::string& dir) {
  return test::RunCommand(test::ToolPath("talpa-picture"), args, dir);
}

TEST(PictureColours, EgaPaletteGivesTheStandardNumbers) {
  // The 16 colours met in an order unlike their numbers.
  const int order[16] = {9, 14, 0, 15, 4, 1, 7, 12, 2, 10, 6, 3, 13, 8, 11, 5};
  tools::RgbImage img = Filled(64, 8);
  for (int y = 0; y < 8; ++y) {
    // Blocks of four pixels, moved on by one colour in each row. The 16 blocks of a row hold all
    // 16 colours, and the first pixel is colour 9, so numbering colours as they are met would call
    // it 0 and fail.
    for (int x = 0; x < 64; ++x) Set(img, x, y, picture::kEgaColours[order[(x / 4 + y) % 16]]);
  }
  const std::string dir = test::MakeTempDir("pic-ega");
  ASSERT_TRUE(WriteRgbPng(img, dir + "/in.png"));
  const auto r = Tool({"to-pcx", "--palette", "ega", "in.png", "OUT.PCX"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const tools::IndexedImage out = Decode(dir + "/OUT.PCX");
  ASSERT_EQ(out.pixels.size(), 64u * 8u);
  // Byte 65 of a PCX header holds the number of colour planes.
  EXPECT_EQ(tools::ReadBytes(dir + "/OUT.PCX")->at(65), 4) << "16 colours in four planes";
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 64; ++x) {
      EXPECT_EQ(out.pixels[static_cast<std::size_t>(y) * 64 + x], order[(x / 4 + y) % 16]);
    }
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(out.palette[i].r, picture::kEgaColours[i].r);
    EXPECT_EQ(out.palette[i].b, picture::kEgaColours[i].b);
  }
  // The same numbers come out of to-gif and its 256-colour PCX.
  ASSERT_EQ(
      Tool({"to-pcx", "--palette", "ega", "--colours", "256", "in.png", "B.PCX"}, dir).exit_code,
      0);
  // The 256-colour file stores a whole byte for each pixel, yet the numbers must be the same as in
  // the four planes.
  EXPECT_EQ(Decode(dir + "/B.PCX").pixels, out.pixels);
}

TEST(PictureColours, DitherSpreadsTheErrorButKeepsExactColours) {
  // A grey between two EGA greys above a red strip of an exact EGA colour.
  tools::RgbImage img = Filled(80, 40);
  // The EGA greys on either side of 120 are 85 and 170. A flat mapping is therefore off by at
  // least 35, while a mix with about 59% of the darker one averages to 120.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x)
      Set(img, x, y, y < 30 ? picture::PictureRgb{120, 120, 120} : picture::kEgaColours[4]);
  }
  const std::vector<Rgb8> ega = tools::EgaPalette();
  const tools::IndexedImage flat = tools::MapToPalette(img, ega, false);
  const tools::IndexedImage mixed = tools::MapToPalette(img, ega, true);
  auto mean_grey = [&](const tools::IndexedImage& m) {
    double sum = 0;
    // Red alone serves as the grey level, and only the 30 grey rows are summed.
    for (int i = 0; i < 80 * 30; ++i) sum += m.palette[m.pixels[i]].r;
    return sum / (80 * 30);
  };
  EXPECT_EQ(std::set<uint8_t>(flat.pixels.begin(), flat.pixels.begin() + 80 * 30).size(), 1u);
  EXPECT_GT(std::abs(mean_grey(flat) - 120), 30);
  EXPECT_LT(std::abs(mean_grey(mixed) - 120), 3) << "the mix averages to the grey";
  // The red strip starts right below the dithered rows, so error carried down from the grey must
  // not change a pixel that has an exact match.
  for (int i = 80 * 30; i < 80 * 40; ++i) EXPECT_EQ(mixed.pixels[i], 4);
  // Dithering is worse pixel by pixel: a mix of 85 and 170 that averages 120 is off by about 41,
  // against 35 for flat 85. The test only limits that cost to less than double.
  EXPECT_LT(tools::MeanColourError(img, mixed), tools::MeanColourError(img, flat) * 2);
}

TEST(PictureColours, PhotosAreQuantizedCloserThanFirstComeNumbering) {
  const tools::RgbImage photo = Photo(320, 200);
  const std::string dir = test::MakeTempDir("pic-photo");
  ASSERT_TRUE(WriteRgbPng(photo, dir + "/photo.png"));
  for (const int colours : {256, 16}) {
    SCOPED_TRACE(colours);
    const auto r =
        Tool({"to-pcx", "--colours", std::to_string(colours), "photo.png", "P.PCX"}, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const tools::IndexedImage shown = Decode(dir + "/P.PCX");
    const double quantized = tools::MeanColourError(photo, shown);
    // The baseline is computed in this process from the same photo, so the tool's result is
    // measured against it as well as against the fixed limits below.
    const double first_come =
        tools::MeanColourError(photo, tools::FirstComeNearest(photo, colours));
    std::cout << colours << " colours: mean error " << quantized << " quantized, " << first_come
              << " first-come\n";
    EXPECT_LT(quantized, first_come / 2);
    EXPECT_LT(quantized, colours == 256 ? 12.0 : 40.0);
  }
}

TEST(PictureColours, EveryLayoutRoundTrips) {
  const std::string dir = test::MakeTempDir("pic-layouts");
  for (const char* layout :
       {"1x1", "1x2", "1x3", "1x4", "2x1", "2x2", "2x3", "2x4", "4x1", "4x2", "8x1"}) {
    SCOPED_TRACE(layout);
    // A layout is bits per pixel by planes, and their product is the depth: "2x3" gives 1 << 6 =
    // 64 colours. The names must keep one digit on each side of the x.
    const int colours = 1 << ((layout[0] - '0') * (layout[2] - '0'));
    tools::IndexedImage img;
    // 77 is not a multiple of 8, so at one bit a pixel a row fills nine bytes and five bits of a
    // tenth; the spare bits must not come back as pixels.
    img.width = 77;
    img.height = 9;
    for (int i = 0; i < colours; ++i) {
      // Red equals the index, so no two entries are alike and a changed pixel number cannot hide
      // behind an equal colour.
      img.palette.push_back(Rgb8{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 3)});
    }
    for (int i = 0; i < 77 * 9; ++i)
      img.pixels.push_back(static_cast<uint8_t>((i * 5 + i / 77) % colours));
    ASSERT_TRUE(tools::WritePngIndexed(img, dir + "/in.png"));
    ASSERT_EQ(Tool({"to-pcx", "--layout", layout, "in.png", "L.PCX"}, dir).exit_code, 0);
    const tools::IndexedImage back = Decode(dir + "/L.PCX");
    EXPECT_EQ(back.pixels, img.pixels);
    const auto info = Tool({"info", "L.PCX"}, dir);
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_NE(info.out.find(std::to_string(colours) + " colours"), std::string::npos) << info.out;
  }
}

// The width of the blue disc of a snapshot over its height, as the screen
// shows it: a pixel of the mode is `aspect` as wide as it is tall.
double ShownRoundness(const test::PngImage& shot, double aspect) {
  // The bounds start inside out, so the first blue pixel sets all four, and max_x stays at -1 when
  // there is none.
  int min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
  for (uint32_t y = 0; y < shot.height; ++y) {
    for (uint32_t x = 100; x < shot.width - 60; ++x) {
      const auto c = shot.Rgb(static_cast<int>(x), static_cast<int>(y));
      if (c[0] < 60 && c[1] < 60 && c[2] > 120) {
        min_x = std::min(min_x, static_cast<int>(x));
        max_x = std::max(max_x, static_cast<int>(x));
        min_y = std::min(min_y, static_cast<int>(y));
        max_y = std::max(max_y, static_cast<int>(y));
      }
    }
  }
  // Without a blue pixel the bounds mean nothing; 0 is far enough from 1.0 to fail the corrected
  // case.
  if (max_x < 0) return 0;
  // Both ends count, hence the + 1. A disc 301 pixels wide and 301 tall gives 301 * 0.729 / 301 =
  // 0.729; squeezed to about 219 rows it gives about 1.0.
  return (max_x - min_x + 1) * aspect / (max_y - min_y + 1);
}

TEST(PictureColours, AspectMakesASquarePixelCircleShowRound) {
  tools::RgbImage img = Filled(640, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The disc covers rows 40 to 340, so it stays whole when the uncorrected picture is cut to
      // the 350 rows of mode 4. Its columns, 170 to 470, lie inside the range ShownRoundness
      // searches.
      if ((x - 320) * (x - 320) + (y - 190) * (y - 190) <= 150 * 150) {
        Set(img, x, y, picture::kEgaColours[1]);
      }
    }
  }
  const std::string dir = test::MakeTempDir("pic-aspect");
  ASSERT_TRUE(WriteRgbPng(img, dir + "/disc.png"));
  test::WriteFile(dir + "/S.SCR", "mode4\r\nH DISC.PCX\r\n");
  // A pixel is 4/640 wide and 3/350 tall in screen units, and the quotient of the two is 35/48,
  // about 0.729.
  const double aspect = 35.0 / 48.0;  // 640 x 350 on a 4:3 screen
  // The order matters: the corrected run comes last and leaves the DISC.PCX that the checks after
  // the loop read.
  for (const bool corrected : {false, true}) {
    std::vector<std::string> args{"to-pcx", "--palette", "ega", "disc.png", "DISC.PCX"};
    if (corrected) args.insert(args.begin() + 1, {"--aspect", "4"});
    const auto r = Tool(args, dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto run = test::RunTalpa({"--headless", "--snapshot", "shot.png", "S.SCR"}, dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const double roundness = ShownRoundness(test::ReadPng(dir + "/shot.png"), aspect);
    std::cout << (corrected ? "with" : "without") << " --aspect 4: shown " << roundness
              << " as wide as tall\n";
    if (corrected) {
      EXPECT_NEAR(roundness, 1.0, 0.02);
    } else {
      EXPECT_LT(roundness, 0.8);  // squeezed: the tall ellipse an author saw
    }
  }
  const tools::IndexedImage shown = Decode(dir + "/DISC.PCX");
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.height, 350);
  // The way back stretches the 350 rows to 480, which gives square pixels again.
  ASSERT_EQ(Tool({"to-png", "--aspect", "4", "DISC.PCX", "preview.png"}, dir).exit_code, 0);
  const test::PngImage preview = test::ReadPng(dir + "/preview.png");
  EXPECT_EQ(preview.width, 640u);
  EXPECT_EQ(preview.height, 480u);
}

TEST(PictureColours, InfoTellsWhatAndWhere) {
  const std::string dir = test::MakeTempDir("pic-info");
  tools::IndexedImage img;
  img.width = 700;
  img.height = 300;
  // All 16 entries are the same near-black. The expected hint counts 15 changes and starts at
  // colour 1, so black turning into #010203 is not reported.
  img.palette.assign(16, Rgb8{1, 2, 3});
  img.pixels.assign(700 * 300, 3);
  ASSERT_TRUE(tools::WriteBytes(dir + "/WIDE.PCX", tools::EncodePcx(img, 16)));
  const auto r = Tool({"info", "WIDE.PCX"}, dir);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(
      r.out,
      "WIDE.PCX: PCX version 5\n"
      "size: 700 x 300 pixels, placed at (0, 0)\n"
      "layout: 1 bit x 4 planes, 16 colours\n"
      "palette: header\n"
      "interlace: no\n"
      "frames: 1\n"
      "shown in modes: 0 (cut to 640 x 200), 3 (cut to 640 x 200), 4 (cut to 640 x 350), "
      "6 (cut to 640 x 480), 7 (cut to 320 x 200), 8 (cut to 320 x 480), 9 (cut to 640 x 480)\n"
      // Shorter than four of those screens, its palette repaints the rest of them.
      "hint: WIDE.PCX (700 x 300) brings its own palette, which repaints the screens of modes "
      "4, 6, 8, 9 around it: colour 1 (blue) becomes #010203 (15 of colours 0-15 change); "
      "`talpa-picture to-pcx --palette ega` keeps them, and Hy keeps the screen's palette\n");
  std::vector<uint8_t> cut = tools::EncodePcx(img, 256);
  // A 256-colour PCX keeps its palette at the end of the file, so halving it loses the palette as
  // well as the lower rows. `info` must still succeed and say that the picture is partial; the
  // exact row is left open.
  cut.resize(cut.size() / 2);
  ASSERT_TRUE(tools::WriteBytes(dir + "/CUT.PCX", cut));
  const auto c = Tool({"info", "CUT.PCX"}, dir);
  EXPECT_EQ(c.exit_code, 0);
  EXPECT_NE(c.out.find("shown: in part, the data ends in row "), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("shown in modes: 7 (cut"), std::string::npos) << c.out;
}

}  // namespace
}  // namespace talpa

// Screenshots: their shape at every scale, their pixels, where they go and their names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/output/screenshot.h"
#include "platform/output/snapshot.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Screenshots are written to disk and their raw PNG bytes examined, with Be32 reading the
// big-endian numbers PNG uses. It does not check the length, so the four bytes must lie within the
// string. The folder test steers ScreenshotFolder through environment variables and a settings
// file below a temporary HOME.
uint32_t Be32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = v << 8 | static_cast<uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

VideoMemory EgaFrame() {
  VideoMemory v;
  v.graphics = true;
  v.width_px = 640;
  v.height_px = 350;
  v.pixels.assign(640u * 350u, 1);
  // 640 * 35 to 350 * 48 is 22400 to 16800, which is 4:3.
  v.aspect = {35, 48};  // 640x350 shown 4:3
  return v;
}

// 320x200 in 256 colours, its left half colour 1 and its right half colour 4.
VideoMemory HalvedFrame() {
  VideoMemory v;
  v.graphics = true;
  v.width_px = 320;
  v.height_px = 200;
  v.aspect = {5, 6};
  v.pixels.resize(320u * 200u);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) v.pixels[static_cast<std::size_t>(y) * 320 + x] = x < 160 ? 1 : 4;
  v.palette[1] = {0, 0, 170};
  v.palette[4] = {170, 0, 0};
  return v;
}

TEST(Screenshot, ShapeOfEveryScale) {
  const Size ega{640, 350};
  const PixelAspect ega_aspect{35, 48};
  const struct {
    Size frame;
    PixelAspect aspect;
    ScreenshotShape shape;
    Size want;
  } cases[] = {
      // As the window shows it: its picture's size, whatever the mode.
      {ega, ega_aspect, {std::nullopt, {640, 480}, false}, {640, 480}},
      {ega, ega_aspect, {std::nullopt, {1440, 1080}, false}, {1440, 1080}},
      {{320, 200}, {5, 6}, {std::nullopt, {1067, 800}, false}, {1067, 800}},
      // No picture yet: the mode's full size.
      {ega, ega_aspect, {std::nullopt, {0, 0}, false}, {640, 480}},
      // N times the smallest 4:3 picture that loses no pixel.
      {ega, ega_aspect, {1, {}, false}, {640, 480}},
      {ega, ega_aspect, {2, {}, false}, {1280, 960}},
      {{320, 200}, {5, 6}, {1, {}, false}, {320, 240}},
      {{320, 200}, {5, 6}, {3, {}, false}, {960, 720}},
      {{640, 200}, {5, 12}, {1, {}, false}, {640, 480}},
      {{720, 348}, {29, 45}, {1, {}, false}, {720, 540}},
      {{1024, 768}, {1, 1}, {2, {}, false}, {2048, 1536}},
      {{640, 400}, {5, 6}, {1, {}, false}, {640, 480}},  // the text screen
      // Square pixels: the frame's own shape.
      {ega, ega_aspect, {1, {}, true}, {640, 350}},
      // Never longer than 8192 a side: N is lowered.
      {{1024, 768}, {1, 1}, {16, {}, false}, {8192, 6144}},
      {ega, ega_aspect, {16, {}, false}, {7680, 5760}},
      {ega, ega_aspect, {std::nullopt, {16000, 12000}, false}, {8192, 6144}},
  };
  for (const auto& c : cases) {
    const Size got = ScreenshotSize(c.frame, c.aspect, c.shape);
    EXPECT_EQ(got, c.want) << c.frame.w << "x" << c.frame.h << " scale "
                           << (c.shape.scale ? std::to_string(*c.shape.scale) : "none") << ": "
                           << got.w << "x" << got.h;
  }
}

TEST(Screenshot, RawFrameCarriesThePixelAspect) {
  const std::string dir = test::MakeTempDir("shot");
  const VideoMemory v = EgaFrame();
  ASSERT_TRUE(WriteScreenshot(v, dir + "/a.png", {0, {640, 480}, false}));
  const std::string a = test::ReadFile(dir + "/a.png");
  const std::size_t phys = a.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  EXPECT_EQ(Be32(a, phys + 4), 48u);  // per unit across: narrow pixels, more of them
  EXPECT_EQ(Be32(a, phys + 8), 35u);
  EXPECT_EQ(Be32(a, 16), 640u);
  EXPECT_EQ(Be32(a, 20), 350u);

  // The snapshot of --snapshot stays as it was: no pHYs.
  ASSERT_TRUE(WriteSnapshot(v, dir + "/c.png"));
  EXPECT_EQ(test::ReadFile(dir + "/c.png").find("pHYs"), std::string::npos);
}

TEST(Screenshot, ScaledSharpWithSquarePixels) {
  const std::string dir = test::MakeTempDir("sharp");
  const VideoMemory v = HalvedFrame();
  // A whole step (320x240 is 2x at 640x480 across, 2.4x down): the rows blend
  // where they meet, the halves stay pure; at 533x400 the columns blend too.
  for (const Size size : {Size{640, 480}, Size{533, 400}}) {
    const std::string path = dir + "/" + std::to_string(size.w) + ".png";
    ASSERT_TRUE(WriteScreenshot(v, path, {std::nullopt, size, false})) << size.w;
    const test::PngImage png = test::ReadPng(path);
    ASSERT_TRUE(png.ok) << size.w;
    EXPECT_EQ(png.width, static_cast<uint32_t>(size.w));
    EXPECT_EQ(png.height, static_cast<uint32_t>(size.h));
    EXPECT_EQ(test::ReadFile(path).find("pHYs"), std::string::npos);
    const std::array<uint8_t, 3> blue{0, 0, 170}, red{170, 0, 0};
    const int mid = size.w / 2;
    for (const int y : {0, size.h / 2, size.h - 1}) {
      EXPECT_EQ(png.Rgb(0, y), blue) << size.w << " row " << y;
      EXPECT_EQ(png.Rgb(mid - 3, y), blue) << size.w << " row " << y;
      EXPECT_EQ(png.Rgb(mid + 3, y), red) << size.w << " row " << y;
      EXPECT_EQ(png.Rgb(size.w - 1, y), red) << size.w << " row " << y;
    }
  }
  // Two colours and the few blends between them: indexed, as small as a snapshot.
  EXPECT_EQ(test::ReadPng(dir + "/640.png").color_type, 3);
  EXPECT_EQ(test::ReadPng(dir + "/533.png").color_type, 3);
}

TEST(Screenshot, ManyColoursAreWrittenAsRgb) {
  const std::string dir = test::MakeTempDir("rgb");
  VideoMemory v;
  v.graphics = true;
  v.width_px = 320;
  v.height_px = 200;
  v.aspect = {5, 6};
  v.pixels.resize(320u * 200u);
  for (std::size_t i = 0; i < v.pixels.size(); ++i) v.pixels[i] = static_cast<uint8_t>(i * 7 % 256);
  for (int i = 0; i < 256; ++i)
    v.palette[static_cast<std::size_t>(i)] = {
        static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
  ASSERT_TRUE(WriteScreenshot(v, dir + "/a.png", {std::nullopt, {533, 400}, false}));
  const test::PngImage png = test::ReadPng(dir + "/a.png");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.color_type, 2);  // blends of 256 colours: RGB
  EXPECT_EQ(png.width, 533u);
  EXPECT_EQ(png.height, 400u);
}

TEST(Screenshot, NoWholePictureIsNoFile) {
  const std::string dir = test::MakeTempDir("torn");
  VideoMemory v = EgaFrame();
  v.pixels.resize(100);
  for (const std::optional<int> scale :
       {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{2}}) {
    EXPECT_FALSE(WriteScreenshot(v, dir + "/a.png", {scale, {640, 480}, false}));
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.png"));
  }
}

TEST(Screenshot, FolderFromTheDesktopSettings) {
  const std::string dir = test::MakeTempDir("xdg");
  const char* old_home = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string home = old_home ? old_home : "";
  ::setenv("HOME", dir.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(ScreenshotFolder(), dir + "/Pictures/TALPA");
  std::filesystem::create_directories(dir + "/.config");
  test::WriteFile(dir + "/.config/user-dirs.dirs", "# x\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(ScreenshotFolder(), dir + "/Bilder/TALPA");
  ::setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
  // The variable wins over the settings file, which is still in place.
  EXPECT_EQ(ScreenshotFolder(), "/srv/pics/TALPA");
  ::unsetenv("XDG_PICTURES_DIR");
  ::setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(NextScreenshotPath(dir, "show"), dir + "/show-0001.png");
}

}  // namespace
}  // namespace talpa

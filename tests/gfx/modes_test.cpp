// Which modes each adapter offers, and what a mode set leaves behind.
#include <string>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

// Pins down what a mode set offers and leaves behind, by adapter and by mode. The tests build
// their own sessions, so state passes from one mode to the next only where a test sets several
// modes in one session. They drive the kit through the session's gfx and read the outcome from the
// kit's getters and from the platform's video memory, which must agree. The case tables hold the
// expected values.
struct AdapterCase {
  Adapter adapter;
  std::string available;  // the modes GfxTestMode reports, as "3,4,..."
  bool svga;
};

// The strings are compared whole, so the numbers must stand in ascending order with bare commas,
// as the probing loop builds them.
const AdapterCase kAdapters[] = {
    {Adapter::kSvga, "3,4,6,14,16,18,20,23,25", true},
    {Adapter::kVga, "3,4,6,14,16,18,20,23", false},
    {Adapter::kEga, "3,4,6,14,16", false},
    {Adapter::kCga, "3,4,6", false},
    {Adapter::kHerc, "7,11", false},
    {Adapter::kMono, "7", false},
};

TEST(GfxModes, AdapterDecidesWhichModesExist) {
  for (const AdapterCase& c : kAdapters) {
    Options o;
    o.adapter = c.adapter;
    auto s = MakeTestSession(o);
    std::string got;
    // Probing runs well past 25, the highest listed mode, so an unexpected extra mode shows up as
    // an extra number in the string.
    for (int mode = 0; mode <= 40; ++mode) {
      if (GfxTestMode(s->gfx, mode, 0)) got += (got.empty() ? "" : ",") + std::to_string(mode);
    }
    EXPECT_EQ(got, c.available) << "adapter " << static_cast<int>(c.adapter);
    EXPECT_EQ(GfxSvgaInit(s->gfx, 1) > 0, c.svga);
  }
}

// For modes 14 and 16 the page arguments straddle the limit: the last accepted one and the first
// refused one.
TEST(GfxModes, PagesBeyondTheModesAreRefused) {
  auto s = MakeTestSession();
  EXPECT_EQ(GfxTestMode(s->gfx, 14, 4), 1);
  EXPECT_EQ(GfxTestMode(s->gfx, 14, 5), 0);
  EXPECT_EQ(GfxTestMode(s->gfx, 16, 2), 1);
  EXPECT_EQ(GfxTestMode(s->gfx, 16, 3), 0);
  EXPECT_EQ(GfxTestMode(s->gfx, 4, 2), 0);
}

struct ModeCase {
  int mode;
  int width, height, colours;
  PixelAspect aspect;
  int char_width, char_height;
};

// The aspect is a pixel's width over its height. Mode 16 gives 640 * 35 * 3 = 67200 = 350 * 48 *
// 4, the 4:3 screen tested below.
const ModeCase kModes[] = {
    {4, 320, 200, 4, {5, 6}, 8, 8},    {6, 640, 200, 2, {5, 12}, 8, 8},
    {14, 640, 200, 16, {5, 12}, 8, 8}, {16, 640, 350, 16, {35, 48}, 8, 14},
    {18, 640, 480, 16, {1, 1}, 8, 16}, {20, 320, 200, 256, {5, 6}, 8, 8},
    {23, 320, 480, 256, {2, 1}, 8, 8}, {25, 640, 480, 256, {1, 1}, 8, 16},
};

TEST(GfxModes, GraphicsModesSetUpTheirFramebuffer) {
  for (const ModeCase& c : kModes) {
    auto s = MakeTestSession();
    Gfx& g = s->gfx;
    GfxSetMode(g, c.mode);
    const VideoMemory& v = s->platform.video;
    EXPECT_EQ(GfxGetMode(g), c.mode);
    EXPECT_EQ(GfxMaxX(g), c.width - 1) << c.mode;
    EXPECT_EQ(GfxMaxY(g), c.height - 1) << c.mode;
    EXPECT_EQ(g.colours, c.colours) << c.mode;
    EXPECT_TRUE(v.graphics);
    EXPECT_EQ(v.width_px, c.width);
    EXPECT_EQ(v.height_px, c.height);
    // The framebuffer keeps one byte per pixel whatever the colour count: 320 * 200 = 64000 even
    // in four-colour mode 4.
    EXPECT_EQ(v.pixels.size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(v.aspect.num, c.aspect.num) << c.mode;
    EXPECT_EQ(v.aspect.den, c.aspect.den) << c.mode;
    // Every mode is shown 4:3.
    EXPECT_EQ(c.width * c.aspect.num * 3, c.height * c.aspect.den * 4) << c.mode;
    EXPECT_EQ(GfxCharWidth(g), c.char_width);
    EXPECT_EQ(GfxCharHeight(g), c.char_height);
  }
}

TEST(GfxModes, HerculesGraphics) {
  Options o;
  o.adapter = Adapter::kHerc;
  auto s = MakeTestSession(o);
  GfxSetMode(s->gfx, 11);
  EXPECT_EQ(GfxGetMode(s->gfx), 11);
  EXPECT_EQ(GfxMaxX(s->gfx), 719);
  EXPECT_EQ(GfxMaxY(s->gfx), 347);
  EXPECT_EQ(GfxCharWidth(s->gfx), 9);
  // Cross-multiplying keeps the 4:3 check in integers; for 720 by 348 it holds when the pixel
  // aspect equals 29/45.
  EXPECT_EQ(s->platform.video.width_px * s->platform.video.aspect.num * 3,
            s->platform.video.height_px * s->platform.video.aspect.den * 4);
}

TEST(GfxModes, ModeSetResetsTheKitState) {
  auto s = MakeTestSession();
  Gfx& g = s->gfx;
  GfxSetMode(g, 18);
  GfxMoveTo(g, 10, 20);
  GfxSetColor(g, 9);
  GfxSetClip(g, 5, 50, 6, 60);
  GfxSetBoxDepth(g, 4, 3);
  GfxJustify(g, 1, 1);
  // This fill ignores the clip region set above, so the whole screen is non-zero before the next
  // mode set.
  GfxFillRect(g, 0, 639, 0, 479);
  GfxSetRgb(g, 3, 1, 2, 3);
  GfxSetMode(g, 16);
  EXPECT_EQ(GfxGetX(g), 0);
  EXPECT_EQ(GfxGetY(g), 0);
  EXPECT_EQ(GfxGetColor(g), 0);
  EXPECT_EQ(g.clip.min_x, 0);
  EXPECT_EQ(g.clip.max_x, 639);
  EXPECT_EQ(g.clip.min_y, 0);
  EXPECT_EQ(g.clip.max_y, 349);
  EXPECT_EQ(g.box_depth_x, 1);
  EXPECT_EQ(g.box_depth_y, 1);
  EXPECT_EQ(g.justify_x, -1);
  EXPECT_EQ(g.justify_y, -1);
  // ASSERT stops at the first stale pixel instead of reporting up to 224000 of them.
  for (uint8_t p : s->platform.video.pixels) ASSERT_EQ(p, 0);
  // Back in mode 18 the DAC is the standard one again.
  GfxSetMode(g, 18);
  // Entry 3 held 1, 2, 3 before the mode changes, so a leftover would differ from the standard 0,
  // 42, 42.
  uint8_t rgb[3] = {};
  GfxGetDacs(g, 3, 1, rgb);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 42);
  EXPECT_EQ(rgb[2], 42);
}

TEST(GfxModes, TextModesShowTheCharacterScreen) {
  Options o;
  o.adapter = Adapter::kMono;
  auto mono = MakeTestSession(o);
  GfxSetMode(mono->gfx, 7);
  EXPECT_EQ(GfxGetMode(mono->gfx), 7);
  EXPECT_FALSE(mono->platform.video.graphics);
  EXPECT_TRUE(mono->platform.video.text.mono);

  auto s = MakeTestSession();
  Gfx& g = s->gfx;
  // Passing through a graphics mode first means that the text mode has a framebuffer to drop,
  // which the last check relies on.
  GfxSetMode(g, 16);
  GfxSetMode(g, 3);
  EXPECT_EQ(GfxGetMode(g), 3);
  EXPECT_FALSE(s->platform.video.graphics);
  EXPECT_FALSE(s->platform.video.text.mono);
  // In a text mode the limits count character cells: 80 columns by 25 rows.
  EXPECT_EQ(GfxMaxX(g), 79);
  EXPECT_EQ(GfxMaxY(g), 24);
  // Drawing in a text mode touches nothing and reads 0.
  GfxSetColor(g, 15);
  GfxPoint(g, 1, 1);
  GfxFillRect(g, 0, 79, 0, 24);
  GfxPaint(g, 3, 3);
  GfxText(g, "abc", 3);
  GfxFadeOut(g, 1);
  GfxCircle(g, 5);
  std::vector<uint8_t> block(100);
  GfxGetImage(g, block, 4, 4);
  GfxPutImage(g, block, 4, 4);
  EXPECT_EQ(GfxGetPixel(g, 1, 1), 0);
  EXPECT_TRUE(s->platform.video.pixels.empty());
}

TEST(GfxModes, UnavailableOrUnknownModeKeepsTheCurrentOne) {
  Options o;
  o.adapter = Adapter::kEga;
  auto s = MakeTestSession(o);
  GfxSetMode(s->gfx, 16);
  GfxSetColor(s->gfx, 4);
  GfxPoint(s->gfx, 3, 3);
  // 18, 25 and 11 belong to other adapters; 40, -1 and 99 are in no adapter's list.
  for (int mode : {18, 25, 11, 40, -1, 99}) {
    GfxSetMode(s->gfx, mode);
    EXPECT_EQ(GfxGetMode(s->gfx), 16);
  }
  // The point survives, so a refused mode set does not clear the screen either.
  EXPECT_EQ(GfxGetPixel(s->gfx, 3, 3), 4);
}

}  // namespace
}  // namespace talpa::test

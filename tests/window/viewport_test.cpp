// The window's geometry: where the frame goes and how the pointer maps back.
#include <gtest/gtest.h>

#include "platform/frame/window_viewport.h"

namespace talpa {
namespace {

// Checks the arithmetic between frame and window in both directions. A frame size, pixel aspect
// and window size give a centred viewport, and that viewport with the frame size takes a pointer
// position back to a kit pixel. The two must agree, so the last test sends pixel centres out
// through a fitted viewport and expects the same pixels back. The size a window opens with is
// checked separately.
struct FitCase {
  const char* what;
  Size frame;
  PixelAspect aspect;
  bool square;
  Size out;
  Viewport expected;
  // Only the cases that need whole steps name this; the others scale by any factor.
  FitSteps steps = FitSteps::kAny;
};

constexpr FitSteps kWhole = FitSteps::kWhole;

// Whole steps count output rows per frame row. For 320x200 in 640x480 two steps fit, giving 400
// rows; the width is 320 * 5/6 * 2 = 533.3, so 533. Centring leaves (640 - 533) / 2 = 53 after
// dropping the half, and (480 - 400) / 2 = 40. When not even one step fits, the frame is shrunk as
// in a plain fit.
TEST(WindowViewport, FitsCentresAndScalesRowsEvenly) {
  const FitCase cases[] = {
      {"EGA 640x350 in 640x480: fitted", {640, 350}, {35, 48}, false, {640, 480}, {0, 0, 640, 480}},
      {"EGA 640x350 in 1400x1050: exactly three times",
       {640, 350},
       {35, 48},
       false,
       {1400, 1050},
       {0, 0, 1400, 1050}},
      {"EGA 640x350 in 1920x1080, whole steps: three times, pillarboxed",
       {640, 350},
       {35, 48},
       false,
       {1920, 1080},
       {260, 15, 1400, 1050},
       kWhole},
      {"EGA 640x350 in 1920x1080: the full height, pillarboxed",
       {640, 350},
       {35, 48},
       false,
       {1920, 1080},
       {240, 0, 1440, 1080}},
      {"320x200 in 640x480, whole steps: twice, letterboxed on all sides",
       {320, 200},
       {5, 6},
       false,
       {640, 480},
       {53, 40, 533, 400},
       kWhole},
      {"320x200 in 640x480: fills it", {320, 200}, {5, 6}, false, {640, 480}, {0, 0, 640, 480}},
      {"320x200 in 1280x960: fills it", {320, 200}, {5, 6}, false, {1280, 960}, {0, 0, 1280, 960}},
      {"320x200 in 1280x960, whole steps: four times",
       {320, 200},
       {5, 6},
       false,
       {1280, 960},
       {106, 80, 1067, 800},
       kWhole},
      {"EGA 640x350 in 640x480, whole steps: once, however much is left",
       {640, 350},
       {35, 48},
       false,
       {640, 480},
       {86, 65, 467, 350},
       kWhole},
      {"320x200 square pixels: 16:10", {320, 200}, {5, 6}, true, {640, 480}, {0, 40, 640, 400}},
      {"640x480 in 16:9: pillarboxed 4:3",
       {640, 480},
       {1, 1},
       false,
       {1280, 720},
       {160, 0, 960, 720}},
      {"CGA 640x200 in 800x600: three times",
       {640, 200},
       {5, 12},
       false,
       {800, 600},
       {0, 0, 800, 600}},
      {"Hercules 720x348 in 960x720, whole steps: twice",
       {720, 348},
       {29, 45},
       false,
       {960, 720},
       {16, 12, 928, 696},
       kWhole},
      {"Hercules 720x348 in 960x720: fills it",
       {720, 348},
       {29, 45},
       false,
       {960, 720},
       {0, 0, 960, 720}},
      {"window smaller than the frame: plain fit",
       {640, 480},
       {1, 1},
       false,
       {320, 240},
       {0, 0, 320, 240}},
      {"window smaller than the frame, whole steps: plain fit all the same",
       {640, 480},
       {1, 1},
       false,
       {320, 240},
       {0, 0, 320, 240},
       kWhole},
      {"square pixels, whole steps: twice 640x400 in 1400x900",
       {640, 400},
       {5, 6},
       true,
       {1400, 900},
       {60, 50, 1280, 800},
       kWhole},
      {"tall window: letterboxed above and below",
       {640, 350},
       {35, 48},
       false,
       {800, 1200},
       {0, 300, 800, 600}},
      {"bad aspect counts as square", {640, 400}, {0, 0}, false, {640, 400}, {0, 0, 640, 400}},
      {"no frame: nothing", {0, 0}, {1, 1}, false, {640, 480}, {0, 0, 0, 0}},
      {"no window: nothing", {640, 480}, {1, 1}, false, {0, 0}, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitFrame(c.frame, c.aspect, c.square, c.out, c.steps), c.expected) << c.what;
  }
}

TEST(WindowViewport, EveryGraphicsModeFillsFourByThree) {
  const struct {
    Size frame;
    PixelAspect aspect;
  } modes[] = {{{320, 200}, {5, 6}},   {{640, 200}, {5, 12}}, {{720, 348}, {29, 45}},
               {{640, 350}, {35, 48}}, {{640, 480}, {1, 1}},  {{320, 480}, {2, 1}}};
  for (const auto& m : modes) {
    // The shown width is not yet rounded to pixels, hence the tight tolerance: 720 * 29/45 = 464,
    // and 464 / 348 is 4/3.
    EXPECT_NEAR(ShownWidth(m.frame, m.aspect, false) / m.frame.h, 4.0 / 3.0, 1e-9)
        << m.frame.w << "x" << m.frame.h;
    // A viewport has whole pixels, so its shape is only compared to within 0.01.
    const Viewport v = FitFrame(m.frame, m.aspect, false, {1920, 1080});
    EXPECT_NEAR(static_cast<double>(v.w) / v.h, 4.0 / 3.0, 0.01) << m.frame.w << "x" << m.frame.h;
  }
}

// A scale above zero multiplies 640x480 whatever the usable area, and 99 is capped at 16. Zero
// picks the largest whole multiple that fits: 1944 rows hold 480 four times, giving 2560x1920. An
// area too small for one still gets 640x480.
TEST(WindowViewport, StartSize) {
  const struct {
    int scale;
    Size usable;
    Size expected;
  } cases[] = {
      {1, {100, 100}, {640, 480}}, {2, {100, 100}, {1280, 960}},    {0, {1728, 972}, {1280, 960}},
      {0, {600, 400}, {640, 480}}, {0, {3456, 1944}, {2560, 1920}}, {99, {100, 100}, {10240, 7680}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartWindowSize(c.scale, c.usable), c.expected) << c.scale;
  }
}

// The offset into the viewport is scaled to frame pixels, rounded down and then clamped. At y =
// 41.99 that is 1.99 * 200 / 400 = 0.995, row 0; at 42.0 it is exactly 1. The driver's range cuts
// the result rather than rescaling it: y = 400 maps to row 180, which becomes 50 when 50 is the
// maximum.
TEST(WindowViewport, PointerMapsThroughTheLetterbox) {
  const Viewport view{53, 40, 533, 400};  // 320x200 twice, centred in 640x480
  const Size frame{320, 200};
  const struct {
    const char* what;
    double px, py;
    int max_x, max_y;
    KitPoint expected;
  } cases[] = {
      {"top left corner of the picture", 53.0, 40.0, 319, 199, {0, 0}},
      {"bottom right corner", 53 + 533 - 0.01, 40 + 400 - 0.01, 319, 199, {319, 199}},
      {"centre", 53 + 266.5, 240.0, 319, 199, {160, 100}},
      {"left bar clamps to the edge", 0.0, 0.0, 319, 199, {0, 0}},
      {"right bar clamps to the range", 639.0, 479.0, 319, 199, {319, 199}},
      {"a narrower driver range clamps", 600.0, 400.0, 100, 50, {100, 50}},
      {"one kit row is two output rows", 100.0, 41.99, 319, 199, {28, 0}},
      {"the next row", 100.0, 42.0, 319, 199, {28, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapToKit(view, frame, c.px, c.py, c.max_x, c.max_y), c.expected) << c.what;
  }
  // An empty viewport has no width or height to divide by, so the result is the origin.
  EXPECT_EQ(MapToKit({}, frame, 10, 10, 319, 199), (KitPoint{0, 0})) << "no viewport yet";
}

// Samples every seventh column and every fifth row. Across, the scale is not whole, about 933
// output pixels for 640, so this also covers uneven pixel widths.
TEST(WindowViewport, MappingRoundTripsEveryKitPixelCentre) {
  const Size frame{640, 350};
  const Viewport view = FitFrame(frame, {35, 48}, false, {1000, 700});
  for (int x = 0; x < frame.w; x += 7) {
    for (int y = 0; y < frame.h; y += 5) {
      // The added half aims at the middle of the kit pixel; on its edge, a tiny rounding error
      // could land in the neighbour.
      const double px = view.x + (x + 0.5) * view.w / frame.w;
      const double py = view.y + (y + 0.5) * view.h / frame.h;
      ASSERT_EQ(MapToKit(view, frame, px, py, 639, 349), (KitPoint{x, y})) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace talpa

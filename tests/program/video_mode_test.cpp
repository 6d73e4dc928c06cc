// Mode switches per adapter: fall-backs, refusals, error codes and what a
// switch derives from the mode.
#include <gtest/gtest.h>

#include <vector>

#include "display/display_modes.h"
#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "program/session.h"
#include "support/test_session.h"
#include "ui/input.h"

namespace talpa {
namespace {

// Drives SetVideoMode and its helpers on in-process sessions, one for each adapter and mode under
// test. SessionOn makes the session, a switch changes it, and the tests then compare the display
// and pointer state with what the graphics kit reports. Tables cover the regular cases; separate
// tests cover repeated, refused and restored modes. Because an adapter may answer a request with
// another mode, tests that need a particular mode pick an adapter that has it and often assert the
// outcome first.
std::unique_ptr<Session> SessionOn(Adapter adapter, bool no_mouse = false) {
  Options o;
  o.adapter = adapter;
  o.no_mouse = no_mouse;
  return test::MakeTestSession(o);
}

// A successful result does not mean the requested mode was opened: a fall-back also returns true,
// and only mode_after and last_error show the difference.
struct SwitchCase {
  const char* name;
  Adapter adapter;
  std::vector<int> before;  // switches made first (results not checked)
  int request;
  bool result;
  int mode_after;
  int last_error;
  bool cancel;
};

// A fall-back that works leaves error 1 without cancelling: EGA asked for 18 returns true in mode
// 16. Fall-backs can chain, as on CGA, where 11 leads to 16 and then to 6. When nothing is left,
// the result is false and cancel is set. A missing SVGA gives 88 and a refusal from Hercules
// graphics gives 11, both without cancel; mode 40 fails with no error at all.
const SwitchCase kSwitches[] = {
    {"ega_mode16_direct", Adapter::kEga, {}, 16, true, 16, 0, false},
    {"vga_mode18_direct", Adapter::kVga, {}, 18, true, 18, 0, false},
    {"ega_mode18_falls_to_16", Adapter::kEga, {}, 18, true, 16, 1, false},
    {"cga_mode16_falls_to_6", Adapter::kCga, {}, 16, true, 6, 1, false},
    {"cga_mode14_falls_to_6", Adapter::kCga, {}, 14, true, 6, 1, false},
    {"ega_mode20_falls_to_4", Adapter::kEga, {}, 20, true, 4, 1, false},
    {"cga_mode11_via_16_to_6", Adapter::kCga, {}, 11, true, 6, 1, false},
    {"ega_mode11_falls_to_16", Adapter::kEga, {}, 11, true, 16, 1, false},
    {"ega_mode23_no_fallback", Adapter::kEga, {16}, 23, false, 16, 1, true},
    {"vga_mode23_direct", Adapter::kVga, {}, 23, true, 23, 0, false},
    {"vga_mode25_no_svga", Adapter::kVga, {16}, 25, false, 16, 88, false},
    {"svga_mode25_direct", Adapter::kSvga, {}, 25, true, 25, 0, false},
    {"herc_mode16_nothing_left", Adapter::kHerc, {}, 16, false, 3, 1, true},
    {"herc_mode4_unavailable", Adapter::kHerc, {}, 4, false, 3, 1, true},
    {"herc_mode11_direct", Adapter::kHerc, {}, 11, true, 11, 0, false},
    {"herc_graphics_refuses_16", Adapter::kHerc, {11}, 16, false, 11, 11, false},
    {"herc_graphics_refuses_6", Adapter::kHerc, {11}, 6, false, 11, 11, false},
    {"herc_graphics_svga_check_first", Adapter::kHerc, {11}, 25, false, 11, 88, false},
    {"svga_has_no_hercules_mode", Adapter::kSvga, {}, 11, true, 16, 1, false},
    {"herc_graphics_to_text_7", Adapter::kHerc, {11}, 7, true, 7, 0, false},
    {"herc_graphics_mode3_gives_7", Adapter::kHerc, {11}, 3, true, 7, 0, false},
    {"colour_text_mode3", Adapter::kEga, {16}, 3, true, 3, 0, false},
    {"mode40_is_no_mode", Adapter::kSvga, {16}, 40, false, 16, 0, false},
    {"cga_mode6_direct", Adapter::kCga, {}, 6, true, 6, 0, false},
    {"same_mode_is_success", Adapter::kSvga, {18}, 18, true, 18, 0, false},
};

class SwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, GivesModeResultAndError) {
  const SwitchCase& c = GetParam();
  auto s = SessionOn(c.adapter);
  for (int m : c.before) SetVideoMode(*s, m);
  // The preparing switches may themselves have failed or fallen back, so their traces are cleared
  // and only the tested request can set these fields.
  s->display.CancelFlag = false;
  s->display.LastError = 0;
  EXPECT_EQ(SetVideoMode(*s, c.request), c.result);
  EXPECT_EQ(s->display.VideoMode, c.mode_after);
  // The kit's own mode is compared only after success; a failed request is judged by the session's
  // VideoMode alone.
  if (c.result) {
    EXPECT_EQ(GfxGetMode(s->gfx), c.mode_after);
  }
  EXPECT_EQ(s->display.LastError, c.last_error);
  EXPECT_EQ(s->display.CancelFlag, c.cancel);
}

INSTANTIATE_TEST_SUITE_P(Adapters, SwitchTest, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// From Hercules graphics, another graphics mode is refused and the drawn pixel survives. Asking
// for text mode 3 gives 7 on this adapter, and from there mode 11 opens again.
TEST(SetVideoMode, HerculesGraphicsReopensOnlyThroughText) {
  auto s = SessionOn(Adapter::kHerc);
  ASSERT_TRUE(SetVideoMode(*s, 11));
  GfxSetColor(s->gfx, 1);
  GfxPoint(s->gfx, 5, 5);
  EXPECT_FALSE(SetVideoMode(*s, 14));
  EXPECT_EQ(GfxGetPixel(s->gfx, 5, 5), 1);  // the picture stays
  ASSERT_TRUE(SetVideoMode(*s, 3));
  EXPECT_EQ(s->display.VideoMode, 7);
  EXPECT_TRUE(SetVideoMode(*s, 11));
  EXPECT_EQ(s->display.LineHeight, 11);
}

// The centre is half the highest coordinate, rounded down: 640 by 350 in mode 16 gives 639 / 2 =
// 319 and 349 / 2 = 174.
struct DerivedCase {
  int mode;
  int line_height;
  bool narrow;
  int center_x, center_y;
  int bar_back, menu_text, frame;
  bool mono;
};

// Modes 4, 6 and 11 take the mono scheme, and mode 4 alone has its own bar, menu and frame
// colours; the other modes share one colour scheme.
const DerivedCase kDerived[] = {
    {4, 10, true, 159, 99, 2, 3, 3, true},      {6, 10, false, 319, 99, 15, 0, 0, true},
    {11, 11, false, 359, 173, 15, 0, 0, true},  {14, 10, false, 319, 99, 3, 10, 0, false},
    {16, 15, false, 319, 174, 3, 10, 0, false}, {18, 18, false, 319, 239, 3, 10, 0, false},
    {20, 10, true, 159, 99, 3, 10, 0, false},   {23, 12, true, 159, 239, 3, 10, 0, false},
    {25, 18, false, 319, 239, 3, 10, 0, false},
};

TEST(SetVideoMode, DerivesLineHeightCentreSchemeAndResetsColour) {
  for (const DerivedCase& c : kDerived) {
    SCOPED_TRACE(c.mode);
    // SVGA has no mode 11 and would fall back to 16, so that row needs a Hercules session.
    auto s = SessionOn(c.mode == 11 ? Adapter::kHerc : Adapter::kSvga);
    // Starts from a colour other than 15, so that the reset checked below is visible.
    s->drawing.CurrentColor = 4;
    ASSERT_TRUE(SetVideoMode(*s, c.mode));
    const DisplayState& pr = s->display;
    EXPECT_EQ(pr.VideoMode, c.mode);
    EXPECT_EQ(pr.LineHeight, c.line_height);
    EXPECT_EQ(pr.NarrowScreen, c.narrow);
    EXPECT_EQ(pr.ScreenCenterX, c.center_x);
    EXPECT_EQ(pr.ScreenCenterY, c.center_y);
    // A real switch also moves the pointer to the new centre.
    EXPECT_EQ(s->pointer.PointerX, c.center_x);
    EXPECT_EQ(s->pointer.PointerY, c.center_y);
    EXPECT_EQ(pr.Scheme.BarBack, c.bar_back);
    EXPECT_EQ(pr.Scheme.BarText, 0);
    EXPECT_EQ(pr.Scheme.MenuText, c.menu_text);
    EXPECT_EQ(pr.Scheme.ShadowColor, 0);
    EXPECT_EQ(pr.Scheme.FrameColor, c.frame);
    EXPECT_EQ(pr.Scheme.MonoScheme, c.mono);
    EXPECT_EQ(GfxGetColor(s->gfx), 15);
    EXPECT_EQ(s->drawing.CurrentColor, 15);
    EXPECT_GT(s->pointer.MouseButtons, 0);
  }
}

TEST(SetVideoMode, NoMouseGivesNoButtons) {
  auto s = SessionOn(Adapter::kSvga, /*no_mouse=*/true);
  ASSERT_TRUE(SetVideoMode(*s, 16));
  // Any count of zero or less means no mouse, so the exact value is left open.
  EXPECT_LE(s->pointer.MouseButtons, 0);
}

// Requesting the mode already set succeeds without reopening it. The picture, saved DACs, line
// height and pointer position stay, but the pointer is hidden and the colour scheme is set again.
TEST(SetVideoMode, CurrentModeKeepsPictureCapturesAndPointer) {
  auto s = SessionOn(Adapter::kSvga, /*no_mouse=*/true);
  ASSERT_TRUE(SetVideoMode(*s, 18));
  GfxSetColor(s->gfx, 9);
  GfxPoint(s->gfx, 10, 10);
  // These values differ from what a fresh switch to 18 would derive (line height 18, centre 319,
  // 239), so finding them afterwards proves that nothing was derived anew.
  s->display.SavedDacs[0] = 42;
  s->display.LineHeight = 7;
  s->display.Scheme = ColorScheme{1, 1, 1, 1, 1, true};
  s->pointer.PointerX = 33;
  s->pointer.PointerY = 44;
  ShowPointer(*s);
  EXPECT_TRUE(SetVideoMode(*s, 18));
  EXPECT_EQ(GfxGetPixel(s->gfx, 10, 10), 9);
  EXPECT_EQ(s->display.SavedDacs[0], 42);
  EXPECT_EQ(s->display.LineHeight, 7);
  EXPECT_EQ(s->pointer.PointerX, 33);
  EXPECT_EQ(s->pointer.PointerY, 44);
  EXPECT_FALSE(s->pointer.PointerShown);
  EXPECT_FALSE(s->pointer.SpriteDrawn);
  // The planted BarBack of 1 is back to 3: the scheme is the part that does get rewritten.
  EXPECT_EQ(s->display.Scheme.BarBack, 3);
  EXPECT_FALSE(s->display.Scheme.MonoScheme);
}

// The SVGA check has to come before the pointer is hidden. Unlike a request for the current mode,
// this refusal leaves the pointer shown and its sprite drawn.
TEST(SetVideoMode, UnusableSvgaChangesNothingNotEvenThePointer) {
  auto s = SessionOn(Adapter::kVga, /*no_mouse=*/true);
  ASSERT_TRUE(SetVideoMode(*s, 18));
  s->pointer.PointerX = 20;
  s->pointer.PointerY = 30;
  ShowPointer(*s);
  EXPECT_FALSE(SetVideoMode(*s, 25));
  EXPECT_EQ(s->display.LastError, 88);
  EXPECT_TRUE(s->pointer.PointerShown);
  EXPECT_TRUE(s->pointer.SpriteDrawn);
  EXPECT_EQ(s->pointer.PointerX, 20);
  EXPECT_EQ(s->display.VideoMode, 18);
}

TEST(SetVideoMode, CapturesPowerOnPaletteAndDacs) {
  auto s = SessionOn(Adapter::kSvga);
  ASSERT_TRUE(SetVideoMode(*s, 16));
  const std::array<uint16_t, 16> power_on{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(s->display.DefaultPalette, power_on);

  ASSERT_TRUE(SetVideoMode(*s, 20));
  // Holds 256 registers of three bytes each, 768 in all, read back from the kit to compare with
  // the session's capture.
  std::array<uint8_t, 768> dacs{};
  GfxGetDacs(s->gfx, 0, 256, dacs.data());
  EXPECT_EQ(s->display.SavedDacs, dacs);
}

TEST(RestoreModePalette, UndoesPaletteChanges) {
  for (int mode : {16, 18, 25}) {
    SCOPED_TRACE(mode);
    auto s = SessionOn(Adapter::kSvga);
    ASSERT_TRUE(SetVideoMode(*s, mode));
    const auto before = s->platform.video.palette;
    // Mode 16 is changed through a palette entry, modes 18 and 25 through RGB values, so both ways
    // of altering colours have to be undone.
    if (mode == 16) {
      GfxSetPalette(s->gfx, 1, 63);
    } else {
      GfxSetRgb(s->gfx, 1, 63, 0, 0);
      GfxSetRgb(s->gfx, 14, 0, 63, 0);
    }
    // Without a visible change here, the comparison after the restore would pass even if
    // RestoreModePalette did nothing.
    ASSERT_NE(s->platform.video.palette, before);
    RestoreModePalette(*s);
    EXPECT_EQ(s->platform.video.palette, before);
  }
}

// Codes outside 0 to 9, negative ones included, give 40, which SetVideoMode refuses without
// changing the mode. Codes 0 and 3 both mean mode 14.
TEST(ModeForCode, MapsScriptCodes) {
  const std::pair<int, int> table[] = {{0, 14},  {1, 6},   {2, 4},    {3, 14},  {4, 16},
                                       {5, 11},  {6, 18},  {7, 20},   {8, 23},  {9, 25},
                                       {40, 40}, {10, 40}, {255, 40}, {-1, 40}, {12, 40}};
  for (const auto& [code, mode] : table) EXPECT_EQ(ModeForCode(code), mode) << code;
}

// Row sizes round down to whole bytes. Modes 14, 16 and 18 count two pixels to a byte (13 gives
// 6), mode 4 counts four (7 gives 1), modes 6 and 11 count eight (15 gives 1), and modes 20, 23
// and 25 use one byte for each pixel.
TEST(ImageRowBytes, FollowsModeLayout) {
  struct Row {
    int mode, pixels, bytes;
  };
  const Row rows[] = {{16, 640, 320}, {16, 13, 6},    {18, 641, 320}, {14, 7, 3},
                      {6, 640, 80},   {6, 15, 1},     {11, 720, 90},  {4, 320, 80},
                      {4, 7, 1},      {20, 320, 320}, {23, 17, 17},   {25, 639, 639}};
  for (const Row& r : rows) {
    auto s = SessionOn(r.mode == 11 ? Adapter::kHerc : Adapter::kSvga);
    ASSERT_TRUE(SetVideoMode(*s, r.mode));
    // A fall-back also returns true, so the mode itself is checked before its layout is measured.
    ASSERT_EQ(s->display.VideoMode, r.mode);
    EXPECT_EQ(ImageRowBytes(*s, r.pixels), r.bytes) << r.mode << " " << r.pixels;
  }
}

TEST(DisplayModes, TheTableAgreesWithTheKitOnSizeAndColours) {
  for (const int m : {3, 4, 6, 7, 11, 14, 16, 18, 20, 23, 25}) {
    SCOPED_TRACE(m);
    auto s = SessionOn(m == 7 || m == 11 ? Adapter::kHerc : Adapter::kSvga);
    ASSERT_TRUE(SetVideoMode(*s, m));
    ASSERT_EQ(s->display.VideoMode, m);
    const DisplayMode d = DisplayModeOf(m);
    EXPECT_EQ(d.number, m);
    // The kit reports the last valid coordinate, one less than the size.
    EXPECT_EQ(d.width, GfxMaxX(s->gfx) + 1);
    EXPECT_EQ(d.height, GfxMaxY(s->gfx) + 1);
    if (d.colours > 0) {
      EXPECT_EQ(d.colours, s->gfx.colours);
    }
    // Zero colours in the table marks a text mode, and this must hold in both directions; the
    // colour count is therefore compared only for graphics modes.
    EXPECT_EQ(d.colours == 0, !s->platform.video.graphics);
  }
  // A number the table does not hold gets the defaults, under its own number.
  EXPECT_EQ(DisplayModeOf(99).number, 99);
  EXPECT_EQ(DisplayModeOf(99).line_height, 10);
}

}  // namespace
}  // namespace talpa

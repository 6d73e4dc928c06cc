// Start-up in process: the defaults and the first mode per adapter.
#include <gtest/gtest.h>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "program/session.h"
#include "program/startup.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Builds sessions in process and checks what start-up and mode switches leave in them, without
// running the binary. The first test dirties a session for each adapter, calls StartSession and
// expects both the defaults and that adapter's opening mode. The second calls SetVideoMode
// directly, going from graphics to text, and looks at the frame held in the display state.
TEST(StartSession, SetsDefaultsAndOpensTheFirstModeThatExists) {
  struct Case {
    Adapter adapter;
    int mode;
    int bar_back;
  };
  const Case cases[] = {{Adapter::kSvga, 16, 3},
                        {Adapter::kEga, 16, 3},
                        {Adapter::kCga, 6, 15},
                        {Adapter::kHerc, 11, 15}};
  for (const Case& c : cases) {
    Options o;
    o.adapter = c.adapter;
    auto s = test::MakeTestSession(o);
    // Values no default would have are planted first; otherwise a StartSession that reset nothing
    // could still pass.
    s->drawing.CurrentFont = "OTHER";
    s->drawing.FontLoaded = true;
    s->script.KeepScreen = true;
    s->display.AutoDemo = true;
    s->status.TextBuffer = "left over";
    s->nav.MenuBox.MenuX = 99;
    s->nav.MenuBox.MenuPointerDX = 1;
    StartSession(*s);
    EXPECT_EQ(s->display.VideoMode, c.mode);
    // The session and the graphics kit each report a mode, and the two must agree.
    EXPECT_EQ(GfxGetMode(s->gfx), c.mode);
    EXPECT_EQ(s->display.Scheme.BarBack, c.bar_back);
    EXPECT_EQ(s->drawing.CurrentFont, "DEFAULT");
    EXPECT_FALSE(s->drawing.FontLoaded);
    EXPECT_FALSE(s->script.KeepScreen);
    EXPECT_FALSE(s->display.AutoDemo);
    EXPECT_TRUE(s->status.TextBuffer.empty());
    EXPECT_EQ(s->nav.MenuBox.MenuX, 10);
    EXPECT_EQ(s->nav.MenuBox.MenuY, 10);
    EXPECT_EQ(s->nav.MenuBox.MenuPointerDX, 70);
    EXPECT_EQ(s->nav.MenuBox.MenuPointerDY, 10);
    EXPECT_EQ(s->input.JustifyX, 0);
    EXPECT_EQ(s->input.JustifyY, 0);
  }
}

TEST(SetVideoMode, KeepsTheLastGraphicsFrameForTheExitSnapshot) {
  Options o;
  o.snapshot_path = "unused.png";
  auto s = test::MakeTestSession(o);
  ASSERT_TRUE(SetVideoMode(*s, 16));
  GfxSetColor(s->gfx, 4);
  GfxPoint(s->gfx, 7, 8);
  // Leaving graphics for text mode 3 is the moment at which the picture has to be kept.
  ASSERT_TRUE(SetVideoMode(*s, 3));
  ASSERT_TRUE(s->display.LastGraphicsFrame.has_value());
  const VideoMemory& kept = *s->display.LastGraphicsFrame;
  EXPECT_TRUE(kept.graphics);
  EXPECT_EQ(kept.width_px, 640);
  // Pixels lie row by row, one entry each: point (7, 8) is entry 8 * 640 + 7 = 5127.
  EXPECT_EQ(kept.pixels[8 * 640 + 7], 4);
  EXPECT_TRUE(s->display.GraphicsModeSet);
}

}  // namespace
}  // namespace talpa

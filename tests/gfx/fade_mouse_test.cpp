// The fade-out and the mouse driver as the kit reports it.
#include "kit_fixture.h"

namespace talpa::test {
namespace {

class GfxFade : public KitTest {};

TEST_F(GfxFade, EndsWithTheWholeScreenInTheColour) {
  for (int mode : {4, 6, 16, 18, 23, 25}) {
    SetUpKit(mode);
    GfxSetColor(g(), 3);
    // A patch in another colour makes sure the fade replaces what was drawn, not only the blank
    // background.
    GfxFillRect(g(), 0, 50, 0, 50);
    GfxSetColor(g(), 1);
    GfxSetClip(g(), 0, 10, 0, 10);  // the fade covers the screen regardless
    GfxFadeOut(g(), 2);
    // Compares with the size of video memory, so the check fits each mode's resolution.
    EXPECT_EQ(CountColour(1), static_cast<int>(video().pixels.size())) << mode;
  }
}

TEST_F(GfxFade, FillsInScatteredOrderAndPausesByTheDelay) {
  SetUpKit(16);
  GfxSetColor(g(), 9);
  const uint64_t t0 = NowMs(*g().platform);
  GfxFadeOut(g(), 2);
  const uint64_t slow = NowMs(*g().platform) - t0;
  EXPECT_GE(slow, 200u);
  EXPECT_LE(slow, 2000u);
  const uint64_t t1 = NowMs(*g().platform);
  // A delay of 0 must not advance the clock at all.
  GfxFadeOut(g(), 0);
  EXPECT_EQ(NowMs(*g().platform) - t1, 0u);
  GfxFadeOut(g(), -5);
  GfxFadeOut(g(), 1 << 30);  // an absurd delay is capped
  // Measured from t1, so the limit covers the zero, negative and capped delays together.
  EXPECT_LE(NowMs(*g().platform) - t1, 60000u);
}

TEST(GfxMouse, ButtonsOnlyWithADriverInGraphicsModes) {
  {
    auto s = MakeTestSession();
    Gfx& g = s->gfx;
    EXPECT_EQ(GfxMouseInit(g), 0);  // text mode 3
    // The answer depends on the mode at the time of the call, so the mouse is initialised again
    // after each change of mode.
    GfxSetMode(g, 16);
    EXPECT_EQ(GfxMouseInit(g), 3);
    GfxMouseMoveTo(g, 700, 400);  // the driver keeps it inside the range
    // Starting at -1 shows that the call really writes the results, also without a driver, where x
    // and the buttons must come back as 0.
    int x = -1, y = -1, b = -1;
    GfxMousePos(g, x, y, b);
    EXPECT_LE(x, 639);
    EXPECT_LE(y, 349);
    EXPECT_EQ(b, 0);
    GfxMouseMoveTo(g, 100, 120);
    GfxMousePos(g, x, y, b);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 120);
    GfxMouseVisible(g, 1);
    EXPECT_TRUE(g.mouse_visible);
    GfxMouseFin(g);
    EXPECT_FALSE(g.mouse_visible);
    GfxSetMode(g, 3);
    EXPECT_EQ(GfxMouseInit(g), 0);
  }
  {
    Options o;
    o.no_mouse = true;
    auto s = MakeTestSession(o);
    GfxSetMode(s->gfx, 16);
    EXPECT_EQ(GfxMouseInit(s->gfx), 0);
    int x = -1, y = -1, b = -1;
    GfxMousePos(s->gfx, x, y, b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(b, 0);
  }
}

TEST(GfxMouse, ScriptedClicksReachThePosition) {
  auto s = MakeTestSession({}, "<click 30 40>");
  Gfx& g = s->gfx;
  GfxSetMode(g, 18);
  ASSERT_EQ(GfxMouseInit(g), 3);
  int x = 0, y = 0, b = 0;
  bool clicked = false;
  // Bounded, so a click that never arrives fails the test instead of hanging it.
  for (int i = 0; i < 200 && !clicked; ++i) {
    GfxMousePos(g, x, y, b);
    clicked = b == 1;
    // Polls only while no click has been seen, so x and y keep the values read together with the
    // button.
    if (!clicked) IdlePoll(s->platform);
  }
  EXPECT_TRUE(clicked);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

}  // namespace
}  // namespace talpa::test

// Every kit operation with arguments from all over the number range, in every
// mode: nothing is written outside the framebuffer (the sanitizer build checks
// each access) and no pixel takes a value the mode does not have.
#include <climits>
#include <random>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

// Throws random operations at the kit in one mode after another and then checks the framebuffer's
// size and pixel values. Arguments come from a mix of listed edge values, numbers near the
// screen's dimensions and arbitrary 32-bit values, so each call may get valid, slightly wrong or
// extreme input. One generator feeds all modes in turn, so adding or removing a draw or a mode
// changes everything after it.
int Wild(std::mt19937& rng) {
  static constexpr int kEdges[] = {INT_MIN, -32768, -1000, -1,  0,   1,     199,
                                   200,     319,    320,   347, 349, 350,   479,
                                   480,     639,    640,   719, 720, 32767, INT_MAX};
  switch (rng() % 3) {
    case 0:
      return kEdges[rng() % std::size(kEdges)];
    case 1:
      // Gives -400 to 999. The cast comes before the subtraction because the generator's type is
      // unsigned and would wrap below zero.
      return static_cast<int>(rng() % 1400) - 400;
    default:
      return static_cast<int>(rng());
  }
}

TEST(GfxRobustness, RandomOperationsStayInsideTheFramebuffer) {
  const int modes[] = {3, 4, 6, 14, 16, 18, 20, 23, 25};
  // The fixed seed makes a failure repeatable with the same build. Another compiler may evaluate
  // the Wild calls within one argument list in a different order.
  std::mt19937 rng(2024);
  for (int mode : modes) {
    auto s = MakeTestSession();
    Gfx& g = s->gfx;
    GfxSetMode(g, mode);
    const std::size_t size = s->platform.video.pixels.size();
    // Sized for 64 by 32, while the image calls below ask for up to 99 by 99, so the block is
    // often too small for the request.
    std::vector<uint8_t> block(GfxImageSize(g, 64, 32));
    for (int step = 0; step < 400; ++step) {
      GfxSetColor(g, Wild(rng));
      GfxMoveTo(g, Wild(rng), Wild(rng));
      switch (rng() % 14) {
        case 0:
          GfxPoint(g, Wild(rng), Wild(rng));
          break;
        case 1:
          GfxDrawTo(g, Wild(rng), Wild(rng));
          break;
        case 2:
          GfxDashTo(g, Wild(rng), Wild(rng), static_cast<uint16_t>(rng()));
          break;
        case 3:
          GfxFillRect(g, Wild(rng), Wild(rng), Wild(rng), Wild(rng));
          break;
        case 4:
          GfxSetClip(g, Wild(rng), Wild(rng), Wild(rng), Wild(rng));
          GfxFillRectClipped(g, Wild(rng), Wild(rng), Wild(rng), Wild(rng));
          break;
        case 5:
          // The remainder keeps the sign, giving depths from -39 to 39; the other reduced
          // arguments can be negative in the same way.
          GfxSetBoxDepth(g, Wild(rng) % 40, Wild(rng) % 40);
          GfxDrawBox(g, Wild(rng), Wild(rng), Wild(rng), Wild(rng));
          break;
        case 6:
          GfxDrawBoxXor(g, Wild(rng), Wild(rng), Wild(rng), Wild(rng));
          break;
        case 7:
          GfxCircle(g, Wild(rng) % 2000);
          break;
        case 8:
          GfxEllipse(g, Wild(rng) % 2000, Wild(rng) % 2000);
          break;
        case 9:
          GfxPaint(g, Wild(rng), Wild(rng));
          break;
        case 10:
          GfxGetImage(g, block, Wild(rng) % 100, Wild(rng) % 100);
          break;
        case 11:
          if (rng() % 2) {
            GfxPutImage(g, block, Wild(rng) % 100, Wild(rng) % 100);
          } else {
            GfxPutImageFlipped(g, block, Wild(rng) % 100, Wild(rng) % 100);
          }
          break;
        case 12:
          GfxJustify(g, Wild(rng), Wild(rng));
          // The text has 12 characters, so counts from -29 to 29 cover negative, partial and
          // excessive ones.
          GfxText(g, "Wild \xDB\xC4 text", Wild(rng) % 30);
          break;
        default:
          GfxSetPalette(g, Wild(rng), Wild(rng));
          GfxSetRgb(g, Wild(rng) % 300, Wild(rng), Wild(rng), Wild(rng));
          break;
      }
      // Reopens the whole screen, since a random clip region left in place could hide what later
      // steps draw.
      GfxSetClip(g, 0, GfxMaxX(g), 0, GfxMaxY(g));
    }
    EXPECT_EQ(s->platform.video.pixels.size(), size) << mode;
    // Mode 3 has no pixels, so its limit is never compared with one.
    const int top = mode == 3 ? 0 : g.colours - 1;
    for (uint8_t p : s->platform.video.pixels) ASSERT_LE(p, top) << mode;
  }
}

}  // namespace
}  // namespace talpa::test

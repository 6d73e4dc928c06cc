// Image blocks: sizes, placement by the lower-left corner, round trips in
// every pixel depth, the mirrored put, and the screen's and block's edges.
#include <random>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

class GfxImageBlocks : public KitTest {
 protected:
  void Scatter(uint32_t seed) {
    std::mt19937 rng(seed);
    const int mask = g().colours - 1;
    for (uint8_t& p : video().pixels) p = static_cast<uint8_t>(rng() & mask);
  }
  // Bytes a row for `pixels` as the system's callers compute it.
  int RowBytes(int pixels) {
    switch (g().colours) {
      case 2:
        return pixels / 8;
      case 4:
        return pixels / 4;
      case 16:
        return pixels / 2;
      default:
        return pixels;
    }
  }
};

struct SizeCase {
  int mode, width_px, height;
  int32_t size;
};

TEST_F(GfxImageBlocks, SizeIsRowBytesTimesHeightPlusHeader) {
  const SizeCase cases[] = {
      {16, 640, 16, 4 + 320 * 16},
      {16, 45, 10, 4 + 23 * 10},
      {6, 46, 180, 4 + 6 * 180},
      {11, 720, 12, 4 + 90 * 12},
      {4, 320, 11, 4 + 80 * 11},
      {4, 3, 2, 4 + 1 * 2},
      {25, 640, 19, 4 + 640 * 19},
      {20, 1, 1, 4 + 1},
      {16, 0, 10, 4},
      {16, 10, -1, 4},
  };
  for (const SizeCase& c : cases) {
    SetUpKit(c.mode, c.mode == 11 ? Adapter::kHerc : Adapter::kSvga);
    EXPECT_EQ(GfxImageSize(g(), c.width_px, c.height), c.size)
        << c.mode << " " << c.width_px << "x" << c.height;
  }
  SetUpKit(25);
  EXPECT_EQ(GfxImageSize(g(), 1 << 30, 1 << 30), INT32_MAX);
}

TEST_F(GfxImageBlocks, RoundTripInEveryDepth) {
  for (int mode : {4, 6, 16, 18, 20, 25}) {
    SetUpKit(mode);
    Scatter(static_cast<uint32_t>(mode));
    const int w = 48, h = 21, x = 17, y = 60;  // block covers 17..64 x 40..60
    std::vector<uint8_t> block(GfxImageSize(g(), w, h));
    GfxMoveTo(g(), x, y);
    GfxGetImage(g(), block, RowBytes(w), h);
    const std::vector<uint8_t> before = video().pixels;
    // Put it elsewhere and compare pixel for pixel.
    GfxMoveTo(g(), 100, 150);
    GfxPutImage(g(), block, RowBytes(w), h);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        ASSERT_EQ(GfxGetPixel(g(), 100 + c, 130 + r), before[(40 + r) * video().width_px + x + c])
            << "mode " << mode << " at " << c << "," << r;
      }
    }
    // Outside the target nothing changed.
    EXPECT_EQ(GfxGetPixel(g(), 99, 140), before[140 * video().width_px + 99]);
    EXPECT_EQ(GfxGetPixel(g(), 100 + w, 140), before[140 * video().width_px + 100 + w]);
    EXPECT_EQ(GfxGetPixel(g(), 110, 129), before[129 * video().width_px + 110]);
    EXPECT_EQ(GfxGetPixel(g(), 110, 151), before[151 * video().width_px + 110]);
  }
}

TEST_F(GfxImageBlocks, CoversColumnsFromXAndRowsUpToY) {
  SetUpKit(16);
  GfxSetColor(g(), 15);
  GfxFillRect(g(), 10, 17, 20, 23);  // 8 x 4
  std::vector<uint8_t> block(GfxImageSize(g(), 8, 4));
  GfxMoveTo(g(), 10, 23);
  GfxGetImage(g(), block, 4, 4);
  GfxErase(g());
  GfxMoveTo(g(), 0, 3);
  GfxPutImage(g(), block, 4, 4);
  EXPECT_EQ(Lit(), RectPixels(0, 7, 0, 3));
}

TEST_F(GfxImageBlocks, FlippedPutMirrorsAndSkipsColourZero) {
  SetUpKit(16);
  // Row 5: colours 1, 2, 0, 4 at x 0..3 (and 0 beyond, up to the block width).
  for (int x = 0; x < 4; ++x) {
    GfxSetColor(g(), x == 2 ? 0 : x + 1);
    GfxPoint(g(), x, 5);
  }
  std::vector<uint8_t> block(GfxImageSize(g(), 4, 1));
  GfxMoveTo(g(), 0, 5);
  GfxGetImage(g(), block, 2, 1);
  // Over a background of 9 the mirrored row shows 4, 9, 2, 1.
  GfxSetColor(g(), 9);
  GfxFillRect(g(), 100, 103, 50, 50);
  GfxMoveTo(g(), 100, 50);
  GfxPutImageFlipped(g(), block, 2, 1);
  EXPECT_EQ(GfxGetPixel(g(), 100, 50), 4);
  EXPECT_EQ(GfxGetPixel(g(), 101, 50), 9);
  EXPECT_EQ(GfxGetPixel(g(), 102, 50), 2);
  EXPECT_EQ(GfxGetPixel(g(), 103, 50), 1);
  // The plain put is opaque: the 0 is drawn.
  GfxMoveTo(g(), 100, 50);
  GfxPutImage(g(), block, 2, 1);
  EXPECT_EQ(GfxGetPixel(g(), 102, 50), 0);
}

TEST_F(GfxImageBlocks, EdgesOfTheScreenAreCutSilently) {
  SetUpKit(18);
  Scatter(7);
  const std::vector<uint8_t> before = video().pixels;
  // A block hanging off the top-left: the off-screen part reads as 0.
  std::vector<uint8_t> block(GfxImageSize(g(), 20, 10));
  GfxMoveTo(g(), -10, 4);  // covers -10..9 x -5..4
  GfxGetImage(g(), block, 10, 10);
  GfxErase(g());
  GfxMoveTo(g(), 630, 479);  // covers 630..649 x 470..479
  GfxPutImage(g(), block, 10, 10);
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      const int src_y = r - 5, src_x = c - 10;
      const int expected = (src_y < 0 || src_x < 0) ? 0 : before[src_y * 640 + src_x];
      ASSERT_EQ(GfxGetPixel(g(), 630 + c, 470 + r), expected) << c << "," << r;
    }
  }
  EXPECT_EQ(video().pixels.size(), 640u * 480u);
  // Wholly off the screen, both ways: nothing happens.
  GfxMoveTo(g(), 5000, -5000);
  GfxGetImage(g(), block, 10, 10);
  GfxPutImage(g(), block, 10, 10);
  GfxPutImageFlipped(g(), block, 10, 10);
}

TEST_F(GfxImageBlocks, NeverReadsOrWritesPastTheBlock) {
  SetUpKit(25);
  Scatter(3);
  // A block too small for the request: only the rows it holds are used.
  const std::vector<uint8_t> before = video().pixels;
  std::vector<uint8_t> small(4 + 10 * 3);
  GfxMoveTo(g(), 0, 9);  // rows 0..9 asked for, the top 3 fit
  GfxGetImage(g(), small, 10, 10);
  EXPECT_EQ(small.size(), 4u + 10 * 3);
  GfxErase(g());
  GfxMoveTo(g(), 0, 9);
  const std::vector<uint8_t> tiny(3);
  GfxPutImage(g(), tiny, 10, 10);
  GfxPutImageFlipped(g(), tiny, 10, 10);
  EXPECT_EQ(CountColour(0), 640 * 480);
  GfxPutImage(g(), small, 10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 11; ++x) {
      const int expected = (y < 3 && x < 10) ? before[y * 640 + x] : 0;
      ASSERT_EQ(GfxGetPixel(g(), x, y), expected) << x << "," << y;
    }
  }
  // Nonsense sizes do nothing.
  std::vector<uint8_t> block(64);
  GfxGetImage(g(), block, 0, 5);
  GfxGetImage(g(), block, -3, 5);
  GfxPutImage(g(), block, 5, -1);
}

TEST_F(GfxImageBlocks, EmptyBlockIsSizedByTheKit) {
  SetUpKit(16);
  GfxSetColor(g(), 3);
  GfxFillRect(g(), 0, 15, 0, 1);
  std::vector<uint8_t> block;
  GfxMoveTo(g(), 0, 1);
  GfxGetImage(g(), block, 8, 2);
  EXPECT_EQ(block.size(), 4u + 8u * 2u);  // header, two rows of 16 pixels at 4 bits
  GfxErase(g());
  GfxMoveTo(g(), 0, 1);
  GfxPutImage(g(), block, 8, 2);
  EXPECT_EQ(Lit(), RectPixels(0, 15, 0, 1));
}

}  // namespace
}  // namespace talpa::test

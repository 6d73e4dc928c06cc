// Flood fill: 4-connected areas, full screens, mazes, the clip region, and a
// comparison with a plain breadth-first fill on random patterns.
#include <queue>
#include <random>

#include "kit_fixture.h"

namespace talpa::test {
namespace {

class GfxPaintTest : public KitTest {};

// The reference: breadth-first over the 4-neighbours inside `area`.
std::vector<uint8_t> ReferenceFill(std::vector<uint8_t> px, int w, int h, int sx, int sy,
                                   uint8_t colour, int min_x, int max_x, int min_y, int max_y) {
  const uint8_t old = px[sy * w + sx];
  if (old == colour) return px;
  std::queue<std::pair<int, int>> q;
  q.push({sx, sy});
  px[sy * w + sx] = colour;
  while (!q.empty()) {
    auto [x, y] = q.front();
    q.pop();
    const int nx[4] = {x - 1, x + 1, x, x};
    const int ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < min_x || nx[k] > max_x || ny[k] < min_y || ny[k] > max_y) continue;
      uint8_t& p = px[ny[k] * w + nx[k]];
      if (p == old) {
        p = colour;
        q.push({nx[k], ny[k]});
      }
    }
  }
  (void)h;
  return px;
}

TEST_F(GfxPaintTest, FullScreenFromEveryCorner) {
  SetUpKit(18);
  const int corners[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}};
  int colour = 1;
  for (const auto& c : corners) {
    GfxSetColor(g(), colour);
    GfxPaint(g(), c[0], c[1]);
    EXPECT_EQ(CountColour(colour), 640 * 480) << c[0] << "," << c[1];
    ++colour;
  }
}

TEST_F(GfxPaintTest, StopsAtOtherColoursAndDiagonals) {
  // A closed box with a diagonal gap in its outline: 4-connected fill stays in.
  GfxSetColor(g(), 4);
  GfxDrawBox(g(), 10, 20, 10, 20);
  GfxSetColor(g(), 0);
  GfxPoint(g(), 20, 20);  // the corner opens only diagonally
  GfxSetColor(g(), 9);
  GfxPaint(g(), 15, 15);
  EXPECT_EQ(CountColour(9), 9 * 9);
  EXPECT_EQ(GfxGetPixel(g(), 20, 20), 0);
  EXPECT_EQ(GfxGetPixel(g(), 0, 0), 0);
  // Painting an area with its own colour changes nothing.
  GfxPaint(g(), 15, 15);
  EXPECT_EQ(CountColour(9), 81);
  // Off the screen: nothing.
  GfxSetColor(g(), 2);
  GfxPaint(g(), -1, 5);
  GfxPaint(g(), 640, 5);
  EXPECT_EQ(CountColour(2), 0);
}

TEST_F(GfxPaintTest, ClipRegionBoundsTheFill) {
  GfxSetClip(g(), 100, 199, 50, 99);
  GfxSetColor(g(), 6);
  GfxPaint(g(), 150, 60);
  EXPECT_EQ(Lit(), RectPixels(100, 199, 50, 99));
  GfxSetColor(g(), 7);
  GfxPaint(g(), 10, 10);  // outside the clip region
  EXPECT_EQ(CountColour(7), 0);
  // A fill whose start row is the clip's bottom row.
  GfxSetClip(g(), 0, 639, 0, 349);
  GfxSetColor(g(), 8);
  GfxPaint(g(), 5, 349);
  EXPECT_EQ(CountColour(8), 640 * 350 - 100 * 50);
}

TEST_F(GfxPaintTest, SerpentineMazeIsFilledCompletely) {
  SetUpKit(18);
  // Walls in every odd column, open alternately at the bottom and the top:
  // one long corridor, the worst case for span fills.
  GfxSetColor(g(), 1);
  int walls = 0;
  for (int x = 1; x < 640; x += 2) {
    const bool open_bottom = (x / 2) % 2 == 0;
    GfxFillRect(g(), x, x, open_bottom ? 0 : 1, open_bottom ? 478 : 479);
    walls += 479;
  }
  GfxSetColor(g(), 2);
  GfxPaint(g(), 0, 0);
  EXPECT_EQ(CountColour(2), 640 * 480 - walls);
  EXPECT_EQ(CountColour(0), 0);
}

TEST_F(GfxPaintTest, AgreesWithBreadthFirstFillOnRandomPatterns) {
  SetUpKit(16);
  std::mt19937 rng(12345);
  for (int round = 0; round < 6; ++round) {
    const int density = 20 + 8 * round;  // percent of walls
    std::uniform_int_distribution<int> pct(0, 99);
    for (uint8_t& p : video().pixels) p = pct(rng) < density ? 3 : 0;
    video().Row(175)[320] = 0;
    const int clip_min_x = round % 2 ? 40 : 0;
    GfxSetClip(g(), clip_min_x, 639 - clip_min_x, 0, 349 - 10 * round);
    const std::vector<uint8_t> expected = ReferenceFill(
        video().pixels, 640, 350, 320, 175, 5, clip_min_x, 639 - clip_min_x, 0, 349 - 10 * round);
    GfxSetColor(g(), 5);
    GfxPaint(g(), 320, 175);
    ASSERT_EQ(video().pixels, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace talpa::test

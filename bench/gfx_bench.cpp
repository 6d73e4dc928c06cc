// The graphics kit's heavy operations on full screens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gfx/gfx.h"
#include "platform/platform.h"
#include "program/options.h"

namespace {

using namespace talpa;

struct Kit {
  explicit Kit(int mode) {
    Options o;
    o.headless = true;
    platform = MakePlatform(o);
    gfx = std::make_unique<Gfx>(*platform);
    GfxSetMode(*gfx, mode);
  }
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Gfx> gfx;
};

void BM_PaintFullScreen640x480(benchmark::State& state) {
  Kit kit(18);
  Gfx& g = *kit.gfx;
  int colour = 1;
  for (auto _ : state) {
    GfxSetColor(g, colour);
    GfxPaint(g, 320, 240);
    colour = colour % 15 + 1;
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_PaintFullScreen640x480)->Unit(benchmark::kMicrosecond);

// One corridor winding through the whole screen: walls in every odd column,
// open alternately at the bottom and the top.
void BM_PaintSerpentineMaze(benchmark::State& state) {
  Kit kit(18);
  Gfx& g = *kit.gfx;
  GfxSetColor(g, 15);
  for (int x = 1; x < 640; x += 2) {
    const bool open_bottom = (x / 2) % 2 == 0;
    GfxFillRect(g, x, x, open_bottom ? 0 : 1, open_bottom ? 478 : 479);
  }
  int colour = 1;
  for (auto _ : state) {
    GfxSetColor(g, colour);
    GfxPaint(g, 0, 0);
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_PaintSerpentineMaze)->Unit(benchmark::kMicrosecond);

// Corridors two rows high between walls, each wall with one gap at
// alternating ends, and teeth hanging into every corridor's upper row: one
// winding path whose upper rows break into hundreds of short spans.
void BM_PaintCombMaze(benchmark::State& state) {
  Kit kit(18);
  Gfx& g = *kit.gfx;
  for (int y = 2; y < 480; y += 3) {
    GfxSetColor(g, 15);
    GfxFillRect(g, 0, 639, y, y);
    GfxSetColor(g, 0);
    GfxPoint(g, (y / 3) % 2 == 0 ? 639 : 0, y);
  }
  GfxSetColor(g, 15);
  for (int y = 0; y < 480; y += 3) {
    for (int x = 2; x < 638; x += 4) GfxPoint(g, x, y);
  }
  int colour = 1;
  for (auto _ : state) {
    GfxSetColor(g, colour);
    GfxPaint(g, 1, 1);
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_PaintCombMaze)->Unit(benchmark::kMicrosecond);

void BM_FillRectFullScreen(benchmark::State& state) {
  Kit kit(25);
  Gfx& g = *kit.gfx;
  int colour = 0;
  for (auto _ : state) {
    GfxSetColor(g, ++colour);
    GfxFillRect(g, 0, 639, 0, 479);
  }
}
BENCHMARK(BM_FillRectFullScreen)->Unit(benchmark::kMicrosecond);

void BM_ImageGetPut640x350(benchmark::State& state) {
  Kit kit(16);
  Gfx& g = *kit.gfx;
  for (std::size_t i = 0; i < kit.platform->video.pixels.size(); ++i) {
    kit.platform->video.pixels[i] = static_cast<uint8_t>((i * 7) & 15);
  }
  std::vector<uint8_t> block(GfxImageSize(g, 640, 350));
  for (auto _ : state) {
    GfxMoveTo(g, 0, 349);
    GfxGetImage(g, block, 320, 350);
    GfxPutImage(g, block, 320, 350);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_ImageGetPut640x350)->Unit(benchmark::kMicrosecond);

void BM_FadeOut(benchmark::State& state) {
  Kit kit(static_cast<int>(state.range(0)));
  Gfx& g = *kit.gfx;
  int colour = 0;
  for (auto _ : state) {
    GfxSetColor(g, ++colour);
    GfxFadeOut(g, 2);  // headless: the pauses advance the virtual clock
  }
}
BENCHMARK(BM_FadeOut)->Arg(16)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

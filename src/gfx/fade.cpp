// The fade-out: the screen covered with the current colour block by block in
// pseudo-random order. The screen is a grid of 256 x 128 blocks; a 15-bit
// maximal-length shift register visits each of the 32767 non-zero block
// numbers once, and the last step also covers block 0, so the whole screen is
// in the colour at the end.
#include <algorithm>

#include "gfx/gfx_internal.h"

namespace talpa {
namespace {

using namespace gfx_detail;

constexpr int kColumns = 256;
constexpr int kRows = 128;
constexpr int kSteps = 32767;
constexpr int kStepsPerPause = 128;  // 255 pauses in all
constexpr int kMaxDelay = 100;

// x^15 + x^14 + 1: period 32767 over the non-zero states.
uint32_t NextState(uint32_t s) {
  const uint32_t bit = ((s >> 14) ^ (s >> 13)) & 1u;
  return ((s << 1) | bit) & 0x7FFFu;
}

void FillBlock(Gfx& g, const Rect& frame, uint32_t block, uint8_t colour) {
  const int w = frame.max_x + 1, h = frame.max_y + 1;
  const int col = static_cast<int>(block % kColumns);
  const int row = static_cast<int>(block / kColumns);
  const Rect r{col * w / kColumns, (col + 1) * w / kColumns - 1, row * h / kRows,
               (row + 1) * h / kRows - 1};
  FillIn(g, frame, r, colour);
}

}  // namespace

// `delay` paces it: a pause of `delay` ms after every 128 blocks.
void GfxFadeOut(Gfx& g, int delay) {
  const Rect frame = FrameRect(g);
  if (frame.Empty()) return;
  const uint8_t colour = DrawColour(g);
  const uint32_t pause_ms = static_cast<uint32_t>(std::clamp(delay, 0, kMaxDelay));
  // The starting block varies from one fade to the next.
  uint32_t state = g.random_state % kSteps + 1;
  g.random_state = g.random_state * 1103515245u + 12345u;
  for (int step = 1; step <= kSteps; ++step) {
    FillBlock(g, frame, state, colour);
    state = NextState(state);
    if (step == kSteps) FillBlock(g, frame, 0, colour);
    if (step % kStepsPerPause == 0) {
      Video(g).Touch();
      if (pause_ms > 0) PauseMs(*g.platform, pause_ms);
    }
  }
  g.words.Clear();  // every block has been filled
  Video(g).Touch();
}

}  // namespace talpa

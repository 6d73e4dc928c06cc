#include "puzzle/tile_puzzle.h"

#include <algorithm>

#include "gfx/gfx.h"
#include "platform/platform.h"
#include "puzzle/puzzle_moves.h"
#include "puzzle/puzzle_session.h"
#include "puzzle/tiles.h"

namespace talpa {

namespace {

// These lists name modes of a wider kit than this one (5, 12, 13, 19, 21,
// 22, 28, 29) as the puzzle always listed them; they decide nothing here.
int RowBytesForMode(int mode, int tile_w) {
  switch (mode) {
    case 14:
    case 16:
    case 18:
    case 28:
    case 29:
      return tile_w / 2;
    case 6:
    case 11:
      return tile_w / 8;
    case 4:
      return tile_w / 4;
    default:
      return tile_w;
  }
}

bool IsLowResolutionMode(int mode) {
  switch (mode) {
    case 4:
    case 5:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
      return true;
    default:
      return false;
  }
}

int ShufflePasses(int mode) {
  switch (mode) {
    case 4:
    case 5:
    case 6:
    case 11:
    case 12:
    case 13:
    case 14:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

void SetUpPuzzle(PuzzleSession& s) {
  PuzzleState& pz = s.puzzle;
  for (int p = 0; p < kPuzzlePlaces; ++p) pz.Tiles[p] = static_cast<uint8_t>(p);
  pz.Quit = false;
  pz.random.Seed(TimeOfDaySeed(s.platform));
  pz.ScreenH = static_cast<int16_t>(s.display.VideoMode == mode::kEga350 ? 347 : GfxMaxY(s.gfx));
  GfxSetBoxDepth(s.gfx, 1, 1);
  const int mode = GfxGetMode(s.gfx);
  pz.Inset = 2;
  if (IsLowResolutionMode(mode)) {
    GfxSetBoxDepth(s.gfx, 2, 2);
    pz.Inset = 1;
  }
  pz.TileW = static_cast<int16_t>((GfxMaxX(s.gfx) + 1) / kPuzzleCols);
  pz.TileH = static_cast<int16_t>((pz.ScreenH + 1) / kPuzzleRows);
  pz.RowBytes = static_cast<int16_t>(RowBytesForMode(mode, pz.TileW));
  pz.TileBytes = GfxImageSize(s.gfx, pz.TileW, pz.TileH);
  // The row-byte rule cuts a tile whose width is not whole bytes (Hercules:
  // 90 pixels, 11 bytes of 8): the rest is saved beside it, so that no column
  // of one tile is left behind or carried into another.
  const int px_per_byte = 8 / std::max(1, RowBytesForMode(mode, 8));
  const int covered = pz.RowBytes * px_per_byte;
  pz.TailBytes = 0;
  pz.TailPx = 0;
  if (covered < pz.TileW && pz.RowBytes > 0) {
    pz.TailBytes = static_cast<int16_t>((pz.TileW - covered + px_per_byte - 1) / px_per_byte);
    pz.TailPx = static_cast<int16_t>(pz.TailBytes * px_per_byte);
  }
}

void ShufflePuzzle(PuzzleSession& s) {
  PuzzleState& pz = s.puzzle;
  const int passes = ShufflePasses(GfxGetMode(s.gfx));
  for (int pass = 0; pass < passes; ++pass) {
    for (int i = 0; i < kPuzzlePlaces; ++i) {
      // J never reaches 31: the last place moves only when I is 31.
      const int j = pz.random.Next(kPuzzlePlaces - 1);
      const uint8_t t = pz.Tiles[i];
      SaveTile(s, pz.block_a, i);
      pz.Tiles[i] = pz.Tiles[j];
      SaveTile(s, pz.block_b, j);
      PutTile(s, pz.block_b, i);
      PutTile(s, pz.block_a, j);
      pz.Tiles[j] = t;
    }
  }
}

bool PuzzleSolved(const PuzzleSession& s) {
  for (int p = 0; p < kPuzzlePlaces; ++p) {
    if (s.puzzle.Tiles[p] != p) return false;
  }
  return true;
}

void TilePuzzle(PuzzleSession& s) {
  SetUpPuzzle(s);
  // A screen too small for a grid has nothing to cut.
  if (s.puzzle.TileW <= 0 || s.puzzle.TileH <= 0 || s.puzzle.TileBytes <= 0) return;
  ShufflePuzzle(s);
  s.puzzle.Sel = 0;
  do {
    SelectTile(s);
    if (s.input.LeftClick) CarryTile(s);
    if (s.input.RightClick) AskQuitPuzzle(s);
  } while (!s.puzzle.Quit);
  // The frames were drawn in 15 and 0; the script draws on in its own colour.
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
}

}  // namespace talpa

/*
 * Cuts the screen into the puzzle's grid and copies tile pictures between it and memory blocks.
 * SaveTile fills a block; PutTile draws it and then empties it, so a block serves one put per
 * save.
 */
#include "puzzle/tiles.h"

#include "gfx/gfx.h"
#include "puzzle/puzzle_session.h"

namespace talpa {

int TileX(const PuzzleSession& s, int place) {
  return (place % kPuzzleCols) * s.puzzle.TileW;
}
int TileY(const PuzzleSession& s, int place) {
  return (place / kPuzzleCols) * s.puzzle.TileH;
}

namespace {
// Blocks are placed by their lower-left corner.
void MoveToCorner(PuzzleSession& s, int place) {
  // With ScreenH 347, TileH is 87 and 347 / 4 is 86, so the corner for row 0 lies on that tile's
  // last line.
  GfxMoveTo(s.gfx, TileX(s, place), TileY(s, place) + s.puzzle.ScreenH / 4);
}
}  // namespace

void SaveTile(PuzzleSession& s, std::vector<uint8_t>& block, int place) {
  block.assign(static_cast<std::size_t>(s.puzzle.TileBytes > 0 ? s.puzzle.TileBytes : 0), 0);
  MoveToCorner(s, place);
  GfxGetImage(s.gfx, block, s.puzzle.RowBytes, s.puzzle.TileH);
}

void PutTile(PuzzleSession& s, std::vector<uint8_t>& block, int place) {
  MoveToCorner(s, place);
  GfxPutImage(s.gfx, block, s.puzzle.RowBytes, s.puzzle.TileH);
  block.clear();
  block.shrink_to_fit();
}

void SwapOnScreen(PuzzleSession& s, int a, int b) {
  // Both pictures are saved before either is drawn, or the first put would overwrite the second.
  SaveTile(s, s.puzzle.block_a, a);
  SaveTile(s, s.puzzle.block_b, b);
  PutTile(s, s.puzzle.block_a, b);
  PutTile(s, s.puzzle.block_b, a);
}

}  // namespace talpa

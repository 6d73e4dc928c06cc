/*
 * Moves the pictures of puzzle places between the screen and memory. A place number gives a column
 * and a row of the grid; SaveTile reads that cell into an image, and PutTile draws the image at a
 * place and then frees its memory, so each put needs a save before it. Only pixels move here: the
 * Tiles arrangement is left to the caller.
 */
#include "puzzle/tiles.h"

#include "gfx/gfx.h"
#include "puzzle/puzzle_session.h"
#include "puzzle/puzzle_state.h"

namespace talpa {

int TileX(const PuzzleSession& s, int place) {
  return (place % kPuzzleCols) * s.puzzle.TileW;
}
int TileY(const PuzzleSession& s, int place) {
  return (place / kPuzzleCols) * s.puzzle.TileH;
}

namespace {
// Blocks are placed by their lower-left corner.
void MoveToCorner(PuzzleSession& s, int place, int dx = 0) {
  // Adding ScreenH / 4 to the row's top gives the tile's bottom line: with ScreenH 479 a tile is
  // 120 high, and 479 / 4 is 119.
  GfxMoveTo(s.gfx, TileX(s, place) + dx, TileY(s, place) + s.puzzle.ScreenH / 4);
}

void Release(std::vector<uint8_t>& block) {
  block.clear();
  block.shrink_to_fit();
}
}  // namespace

void SaveTile(PuzzleSession& s, TileImage& image, int place) {
  const PuzzleState& pz = s.puzzle;
  image.block.assign(static_cast<std::size_t>(pz.TileBytes > 0 ? pz.TileBytes : 0), 0);
  MoveToCorner(s, place);
  GfxGetImage(s.gfx, image.block, pz.RowBytes, pz.TileH);
  if (pz.TailBytes <= 0) return;
  // The tail overlaps the block's last columns, which it holds alike.
  image.tail.clear();
  // The tail is aligned to the tile's right edge: a 90-pixel tile with an 8-pixel tail starts it
  // at column 82, though the block reaches column 87.
  MoveToCorner(s, place, pz.TileW - pz.TailPx);
  GfxGetImage(s.gfx, image.tail, pz.TailBytes, pz.TileH);
}

void PutTile(PuzzleSession& s, TileImage& image, int place) {
  const PuzzleState& pz = s.puzzle;
  MoveToCorner(s, place);
  GfxPutImage(s.gfx, image.block, pz.RowBytes, pz.TileH);
  if (pz.TailBytes > 0) {
    MoveToCorner(s, place, pz.TileW - pz.TailPx);
    GfxPutImage(s.gfx, image.tail, pz.TailBytes, pz.TileH);
  }
  Release(image.block);
  Release(image.tail);
}

void SwapOnScreen(PuzzleSession& s, int a, int b) {
  // Both places are saved before either is drawn over; otherwise the second save would pick up the
  // first tile's picture.
  SaveTile(s, s.puzzle.block_a, a);
  SaveTile(s, s.puzzle.block_b, b);
  PutTile(s, s.puzzle.block_a, b);
  PutTile(s, s.puzzle.block_b, a);
}

}  // namespace talpa

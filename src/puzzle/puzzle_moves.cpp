/*
 * Lets the player choose a tile and carry it to another place, by pointer or arrow keys. Both
 * loops save the tile at Sel, draw a frame over it, wait for a step or a click, and put the tile
 * back before Sel changes. CarryTile starts from the Sel that SelectTile leaves, and shows each
 * swap on the screen before it changes Tiles.
 */
#include "puzzle/puzzle_moves.h"

#include <utility>

#include "gfx/gfx.h"
#include "platform/input/bios_keys.h"
#include "puzzle/puzzle_session.h"
#include "puzzle/tile_puzzle.h"
#include "puzzle/tiles.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace talpa {

namespace {

// Has to stay below the 16 pixels that PuzzlePoll adds for an arrow key, or one press would no
// longer make a step.
constexpr int kStepPx = 15;
constexpr uint16_t kDashPattern = 0x0F0F;

struct StepOrigin {
  int x = 0;
  int y = 0;
};

// Centres the pointer and polls until it has moved a step away or a click came.
StepOrigin WaitForStep(PuzzleSession& s) {
  s.pointer.PointerX = static_cast<int16_t>(GfxMaxX(s.gfx) / 2);
  s.pointer.PointerY = static_cast<int16_t>(s.puzzle.ScreenH / 2);
  MovePointer(s);
  const StepOrigin o{s.pointer.PointerX, s.pointer.PointerY};
  for (;;) {
    PuzzlePoll(s);
    const int x = s.pointer.PointerX;
    const int y = s.pointer.PointerY;
    if (s.input.LeftClick || s.input.RightClick || x > o.x + kStepPx || x < o.x - kStepPx ||
        y > o.y + kStepPx || y < o.y - kStepPx) {
      return o;
    }
  }
}

// The axes are tested separately, so a diagonal pull moves both a column and a row. Places count
// along the rows from 0: if kPuzzleCols were 4, place 3 could not go right, as 4 % 4 is 0, but
// could go down to 7.
void MoveSelection(PuzzleSession& s, const StepOrigin& o) {
  int16_t& sel = s.puzzle.Sel;
  const int x = s.pointer.PointerX;
  const int y = s.pointer.PointerY;
  if (x > o.x + kStepPx && (sel + 1) % kPuzzleCols != 0) sel = static_cast<int16_t>(sel + 1);
  if (x < o.x - kStepPx && sel % kPuzzleCols != 0) sel = static_cast<int16_t>(sel - 1);
  if (y > o.y + kStepPx && sel + kPuzzleCols < kPuzzlePlaces) {
    sel = static_cast<int16_t>(sel + kPuzzleCols);
  }
  if (y < o.y - kStepPx && sel - kPuzzleCols >= 0) sel = static_cast<int16_t>(sel - kPuzzleCols);
}

void DrawDashedFrame(PuzzleSession& s, int x1, int y1, int x2, int y2) {
  GfxMoveTo(s.gfx, x1, y1);
  GfxDashTo(s.gfx, x1, y2, kDashPattern);
  GfxDashTo(s.gfx, x2, y2, kDashPattern);
  GfxDashTo(s.gfx, x2, y1, kDashPattern);
  GfxDashTo(s.gfx, x1, y1, kDashPattern);
}

}  // namespace

// Arrow keys become pointer travel, so WaitForStep and MoveSelection need no case of their own for
// them.
void PuzzlePoll(PuzzleSession& s) {
  PollInput(s);
  if (s.input.KeyKind != key_kind::kExtended) return;
  switch (s.input.LastKey) {
    case scan::kUp:
      s.pointer.PointerY = static_cast<int16_t>(s.pointer.PointerY - 16);
      break;
    case scan::kDown:
      s.pointer.PointerY = static_cast<int16_t>(s.pointer.PointerY + 16);
      break;
    case scan::kLeft:
      s.pointer.PointerX = static_cast<int16_t>(s.pointer.PointerX - 16);
      break;
    case scan::kRight:
      s.pointer.PointerX = static_cast<int16_t>(s.pointer.PointerX + 16);
      break;
    default:
      break;
  }
}

void SelectTile(PuzzleSession& s) {
  PuzzleState& pz = s.puzzle;
  FlushInput(s);
  do {
    const int x = TileX(s, pz.Sel);
    const int y = TileY(s, pz.Sel);
    // Saved before the frame is drawn, since PutTile below has to bring back the bare tile.
    SaveTile(s, pz.block_a, pz.Sel);
    GfxSetColor(s.gfx, 15);
    GfxDrawBox(s.gfx, x, x + pz.TileW - 1, y, y + pz.TileH - 1);
    GfxSetColor(s.gfx, 0);
    GfxDrawBox(s.gfx, x + pz.Inset, x + pz.TileW - pz.Inset - 1, y + pz.Inset,
               y + pz.TileH - pz.Inset - 1);
    const StepOrigin o = WaitForStep(s);
    // Has to come before MoveSelection: block_a holds the picture of the place Sel still names.
    PutTile(s, pz.block_a, pz.Sel);
    MoveSelection(s, o);
  } while (!s.input.LeftClick && !s.input.RightClick);
}

void CarryTile(PuzzleSession& s) {
  PuzzleState& pz = s.puzzle;
  FlushInput(s);
  pz.Origin = static_cast<uint8_t>(pz.Sel);
  do {
    const int x = TileX(s, pz.Sel);
    const int y = TileY(s, pz.Sel);
    SaveTile(s, pz.block_a, pz.Sel);
    GfxSetColor(s.gfx, 15);
    DrawDashedFrame(s, x, y, x + pz.TileW - 1, y + pz.TileH - 1);
    GfxSetColor(s.gfx, 0);
    DrawDashedFrame(s, x + 1, y + 1, x + pz.TileW - 2, y + pz.TileH - 2);
    const StepOrigin o = WaitForStep(s);
    PutTile(s, pz.block_a, pz.Sel);
    // Undo the previous preview, move, and preview again.
    SwapOnScreen(s, pz.Origin, pz.Sel);
    MoveSelection(s, o);
    SwapOnScreen(s, pz.Origin, pz.Sel);
  } while (!s.input.LeftClick && !s.input.RightClick);
  // The last preview already shows this swap, so only the array is left to change. A tile dropped
  // where it started is swapped with itself.
  std::swap(pz.Tiles[pz.Origin], pz.Tiles[pz.Sel]);
  pz.Quit = PuzzleSolved(s);
  if (pz.Quit) Chirp(s);
}

void AskQuitPuzzle(PuzzleSession& s) {
  AddMessageLine(s, "Quit puzzle? (y/n)");
  PromptAccept(s, -1, -1);
  if (s.input.LastKey == 'Y') {
    s.puzzle.Quit = true;
  } else {
    FlushInput(s);
  }
}

}  // namespace talpa

// Placeholder until the puzzle lands; replaced by its implementation.
#include "puzzle/tile_puzzle.h"

namespace talpa {

void TilePuzzle(Session&) {}

}  // namespace talpa

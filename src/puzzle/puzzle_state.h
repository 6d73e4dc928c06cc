#pragma once
// State of the tile-swap puzzle (filled in by the puzzle's implementation).

namespace talpa {

struct PuzzleState {};

}  // namespace talpa

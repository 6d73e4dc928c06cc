#pragma once
// The tile-swap picture puzzle on the current screen.

namespace talpa {

struct Session;

void TilePuzzle(Session& s);

// The steps of the puzzle, exposed for tests that replay a shuffle.
void SetUpPuzzle(Session& s);  // steps 1 to 5: arrangement, seed, geometry
void ShufflePuzzle(Session& s);
bool PuzzleSolved(const Session& s);

}  // namespace talpa

#pragma once
// The tile-swap picture puzzle on the current screen.

namespace talpa {

struct PuzzleSession;

void TilePuzzle(PuzzleSession& s);

// The steps of the puzzle, exposed for tests that replay a shuffle.
void SetUpPuzzle(PuzzleSession& s);  // steps 1 to 5: arrangement, seed, geometry
void ShufflePuzzle(PuzzleSession& s);
bool PuzzleSolved(const PuzzleSession& s);

}  // namespace talpa

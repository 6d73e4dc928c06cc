#pragma once
// The viewer's side of the puzzle: steps of the pointer, selecting, carrying
// and the quit question.

namespace talpa {

struct PuzzleSession;

void PuzzlePoll(PuzzleSession& s);
void SelectTile(PuzzleSession& s);
void CarryTile(PuzzleSession& s);
void AskQuitPuzzle(PuzzleSession& s);

}  // namespace talpa

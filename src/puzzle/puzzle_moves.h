#pragma once
// The viewer's side of the puzzle: steps of the pointer, selecting, carrying
// and the quit question.

namespace talpa {

struct Session;

void PuzzlePoll(Session& s);
void SelectTile(Session& s);
void CarryTile(Session& s);
void AskQuitPuzzle(Session& s);

}  // namespace talpa

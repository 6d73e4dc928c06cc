#pragma once
// Saving, putting and exchanging the pictures of puzzle places.

#include <cstdint>
#include <vector>

namespace talpa {

struct PuzzleSession;
struct TileImage;

int TileX(const PuzzleSession& s, int place);
int TileY(const PuzzleSession& s, int place);
void SaveTile(PuzzleSession& s, TileImage& image, int place);
void PutTile(PuzzleSession& s, TileImage& image, int place);
void SwapOnScreen(PuzzleSession& s, int a, int b);

}  // namespace talpa

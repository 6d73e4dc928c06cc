#pragma once
// Saving, putting and exchanging the pictures of puzzle places.

#include <cstdint>
#include <vector>

namespace talpa {

struct PuzzleSession;

int TileX(const PuzzleSession& s, int place);
int TileY(const PuzzleSession& s, int place);
void SaveTile(PuzzleSession& s, std::vector<uint8_t>& block, int place);
void PutTile(PuzzleSession& s, std::vector<uint8_t>& block, int place);
void SwapOnScreen(PuzzleSession& s, int a, int b);

}  // namespace talpa

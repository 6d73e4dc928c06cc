#pragma once
// Saving, putting and exchanging the pictures of puzzle places.

#include <cstdint>
#include <vector>

namespace talpa {

struct Session;

int TileX(const Session& s, int place);
int TileY(const Session& s, int place);
void SaveTile(Session& s, std::vector<uint8_t>& block, int place);
void PutTile(Session& s, std::vector<uint8_t>& block, int place);
void SwapOnScreen(Session& s, int a, int b);

}  // namespace talpa

#pragma once
// The tile-swap picture puzzle on the current screen.

namespace talpa {

struct Session;

void TilePuzzle(Session& s);

}  // namespace talpa

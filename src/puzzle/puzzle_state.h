#pragma once
// State of the tile-swap puzzle: the arrangement, the selection and the grid
// geometry derived from the mode when the puzzle starts.

#include <array>
#include <cstdint>
#include <vector>

namespace talpa {

inline constexpr int kPuzzleCols = 8;
inline constexpr int kPuzzleRows = 4;
inline constexpr int kPuzzlePlaces = kPuzzleCols * kPuzzleRows;

// A small linear congruential generator, seeded per puzzle, so that a fixed
// seed replays the same shuffle.
struct PuzzleRandom {
  uint32_t state = 1;
  void Seed(uint32_t seed) { state = seed; }
  // An integer from 0 to n - 1.
  int Next(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  }
};

// A tile's picture: its columns as RowBytes holds them, and the rest.
struct TileImage {
  std::vector<uint8_t> block;
  std::vector<uint8_t> tail;
};

struct PuzzleState {
  std::array<uint8_t, kPuzzlePlaces> Tiles{};
  int16_t Sel = 0;
  uint8_t Origin = 0;
  bool Quit = false;
  int16_t ScreenH = 0;
  int16_t TileW = 0;
  int16_t TileH = 0;
  int16_t RowBytes = 0;
  int32_t TileBytes = 0;
  // Where RowBytes falls short of the tile (90-pixel tiles at 8 pixels a
  // byte), a second block of TailBytes holds the tile's last TailPx columns.
  int16_t TailBytes = 0;
  int16_t TailPx = 0;
  uint8_t Inset = 2;
  PuzzleRandom random;
  // The two tile blocks, A and B; sized for TileBytes while in use.
  TileImage block_a;
  TileImage block_b;
};

}  // namespace talpa

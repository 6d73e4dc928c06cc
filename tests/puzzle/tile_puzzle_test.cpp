// The tile-swap puzzle: shuffles replayed from a fixed seed, solved by
// scripted keys, and the quit question.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "program/video_mode.h"
#include "puzzle/tile_puzzle.h"
#include "puzzle/tiles.h"
#include "support/test_session.h"

namespace talpa {
namespace {

constexpr uint32_t kSeed = 4242;

// A picture in which every pixel differs from its neighbours' tiles.
void DrawPattern(Session& s) {
  for (int y = 0; y <= GfxMaxY(s.gfx); ++y) {
    for (int x = 0; x <= GfxMaxX(s.gfx); ++x) {
      GfxSetColor(s.gfx, (x / 7 + y / 5 + x * y) % 16);
      GfxPoint(s.gfx, x, y);
    }
  }
}

struct PuzzleRun {
  std::unique_ptr<Session> session;
  std::vector<uint8_t> before;  // the picture before the puzzle
  std::string sound_log;
};

std::unique_ptr<Session> MakeSession(const std::string& keys, const std::string& sound_log = "") {
  Options o;
  o.seed = kSeed;
  o.no_mouse = true;
  o.sound_log_path = sound_log;
  o.linger_ms = 5000;
  auto s = test::MakeTestSession(o, keys);
  s->platform.exit_routine = [] {
    std::fputs("the puzzle was still waiting when the scripted input ran out\n", stderr);
    std::abort();
  };
  SetVideoMode(*s, 16);
  DrawPattern(*s);
  return s;
}

// The arrangement the puzzle will shuffle to, replayed on a scratch session.
std::array<uint8_t, kPuzzlePlaces> ReplayShuffle() {
  auto scratch = MakeSession("");
  SetUpPuzzle(*scratch);
  ShufflePuzzle(*scratch);
  return scratch->puzzle.Tiles;
}

std::string Steps(int from, int to) {
  std::string keys;
  int col = from % 8, row = from / 8;
  for (; col < to % 8; ++col) keys += "<Right>";
  for (; col > to % 8; --col) keys += "<Left>";
  for (; row < to / 8; ++row) keys += "<Down>";
  for (; row > to / 8; --row) keys += "<Up>";
  return keys;
}

// Keys that put every tile back: select the place, carry its tile home.
std::string SolvingKeys(std::array<uint8_t, kPuzzlePlaces> tiles) {
  std::string keys;
  int sel = 0;
  for (int p = 0; p < kPuzzlePlaces; ++p) {
    if (tiles[p] == p) continue;
    int q = p + 1;
    while (tiles[q] != p) ++q;
    keys += Steps(sel, q) + "<Enter>" + Steps(q, p) + "<Enter>";
    std::swap(tiles[p], tiles[q]);
    sel = p;
  }
  return keys;
}

TEST(TilePuzzle, GeometryFollowsTheMode) {
  auto s = MakeSession("");
  SetUpPuzzle(*s);
  EXPECT_EQ(s->puzzle.ScreenH, 347);  // mode 16 leaves the two bottom rows out
  EXPECT_EQ(s->puzzle.TileW, 80);
  EXPECT_EQ(s->puzzle.TileH, 87);
  EXPECT_EQ(s->puzzle.RowBytes, 40);
  EXPECT_EQ(s->puzzle.Inset, 2);
  EXPECT_EQ(TileX(*s, 9), 80);
  EXPECT_EQ(TileY(*s, 9), 87);
}

TEST(TilePuzzle, ShuffleMovesPicturesWithTheArrangement) {
  auto s = MakeSession("");
  const std::vector<uint8_t> before = s->platform.video.pixels;
  SetUpPuzzle(*s);
  ShufflePuzzle(*s);
  const int w = s->puzzle.TileW, h = s->puzzle.TileH, width = s->platform.video.width_px;
  // The place P shows the picture of tile Tiles[P].
  for (int p = 0; p < kPuzzlePlaces; ++p) {
    const int t = s->puzzle.Tiles[p];
    for (int dy = 0; dy < h; dy += 13) {
      for (int dx = 0; dx < w; dx += 11) {
        const int now = (TileY(*s, p) + dy) * width + TileX(*s, p) + dx;
        const int was = (TileY(*s, t) + dy) * width + TileX(*s, t) + dx;
        ASSERT_EQ(s->platform.video.pixels[now], before[was]) << "place " << p << " tile " << t;
      }
    }
  }
  // Rows below the grid are untouched.
  for (int y = 348; y < 350; ++y) {
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(s->platform.video.pixels[y * width + x], before[y * width + x]);
  }
}

TEST(TilePuzzle, SolvingRestoresThePictureAndChirps) {
  const auto tiles = ReplayShuffle();
  int misplaced = 0;
  for (int p = 0; p < kPuzzlePlaces; ++p) misplaced += tiles[p] != p;
  ASSERT_GT(misplaced, 8) << "the seed should give a real shuffle";
  const std::string dir = test::MakeTempDir("puzzle");
  const std::string log = dir + "/sound.log";
  auto s = MakeSession(SolvingKeys(tiles), log);
  const std::vector<uint8_t> before = s->platform.video.pixels;
  TilePuzzle(*s);
  EXPECT_TRUE(PuzzleSolved(*s));
  EXPECT_EQ(s->platform.video.pixels, before);
  const std::string sound = test::ReadFile(log);
  const auto chirp = sound.find(" 1000\n");
  ASSERT_NE(chirp, std::string::npos) << sound;
  EXPECT_NE(sound.find(" 2000\n", chirp), std::string::npos);
  EXPECT_NE(sound.find(" 4000\n", chirp), std::string::npos);
}

TEST(TilePuzzle, PickingUpAndDroppingAtOnceChangesNothing) {
  // Pick up, drop, then Esc and Y to leave.
  auto s = MakeSession("<Enter><Enter><Esc>y");
  SetUpPuzzle(*s);
  auto replay = MakeSession("");
  SetUpPuzzle(*replay);
  ShufflePuzzle(*replay);
  TilePuzzle(*s);
  EXPECT_EQ(s->puzzle.Tiles, replay->puzzle.Tiles);
  EXPECT_EQ(s->platform.video.pixels, replay->platform.video.pixels);
}

TEST(TilePuzzle, QuitQuestionNoKeepsPlayingYesEnds) {
  // N goes back to selecting where it was; a move and a second Esc then Y end it.
  auto s = MakeSession("<Right><Esc>n<Right><Esc>y");
  TilePuzzle(*s);
  EXPECT_TRUE(s->puzzle.Quit);
  EXPECT_EQ(s->puzzle.Sel, 2);
}

TEST(TilePuzzle, StepsStopAtTheGridEdges) {
  // Left and Up from place 0 go nowhere; a step right then down reaches 9.
  auto s = MakeSession("<Left><Up><Right><Down><Esc>y");
  TilePuzzle(*s);
  EXPECT_EQ(s->puzzle.Sel, 9);
}

}  // namespace
}  // namespace talpa

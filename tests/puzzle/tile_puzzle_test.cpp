// The tile-swap puzzle: shuffles replayed from a fixed seed, solved by
// scripted keys, and the quit question.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/video_mode.h"
#include "gfx/gfx.h"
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

TEST(TilePuzzle, GeometryAndShufflePassesByMode) {
  const struct {
    Adapter adapter;
    int mode;
    int screen_h, tile_w, tile_h, row_bytes, inset, passes;
  } cases[] = {
      {Adapter::kSvga, 4, 199, 40, 50, 10, 1, 4},   {Adapter::kSvga, 6, 199, 80, 50, 10, 2, 4},
      {Adapter::kSvga, 14, 199, 80, 50, 40, 2, 4},  {Adapter::kSvga, 16, 347, 80, 87, 40, 2, 1},
      {Adapter::kSvga, 18, 479, 80, 120, 40, 2, 1}, {Adapter::kSvga, 20, 199, 40, 50, 40, 1, 4},
      {Adapter::kSvga, 23, 479, 40, 120, 40, 1, 4}, {Adapter::kSvga, 25, 479, 80, 120, 80, 2, 1},
      {Adapter::kHerc, 11, 347, 90, 87, 11, 2, 4},
  };
  for (const auto& c : cases) {
    Options o;
    o.seed = kSeed;
    o.no_mouse = true;
    o.adapter = c.adapter;
    auto s = test::MakeTestSession(o, "");
    ASSERT_TRUE(SetVideoMode(*s, c.mode)) << c.mode;
    ASSERT_EQ(GfxGetMode(s->gfx), c.mode);
    SetUpPuzzle(*s);
    EXPECT_EQ(s->puzzle.ScreenH, c.screen_h) << c.mode;
    EXPECT_EQ(s->puzzle.TileW, c.tile_w) << c.mode;
    EXPECT_EQ(s->puzzle.TileH, c.tile_h) << c.mode;
    EXPECT_EQ(s->puzzle.RowBytes, c.row_bytes) << c.mode;
    EXPECT_EQ(s->puzzle.Inset, c.inset) << c.mode;
    // Each pass draws one number for each of the 32 places.
    PuzzleRandom expected = s->puzzle.random;
    for (int n = 0; n < 32 * c.passes; ++n) expected.Next(31);
    ShufflePuzzle(*s);
    EXPECT_EQ(s->puzzle.random.state, expected.state) << c.mode;
  }
}

TEST(TilePuzzle, EscWhileCarryingDropsTheTileThenAsks) {
  // Carry the tile of place 0 one place right, Esc drops it there; Y ends.
  auto s = MakeSession("<Enter><Right><Esc>y");
  TilePuzzle(*s);
  auto replay = MakeSession("");
  SetUpPuzzle(*replay);
  ShufflePuzzle(*replay);
  SwapOnScreen(*replay, 0, 1);
  auto tiles = replay->puzzle.Tiles;
  std::swap(tiles[0], tiles[1]);
  EXPECT_TRUE(s->puzzle.Quit);
  EXPECT_EQ(s->puzzle.Sel, 1);
  EXPECT_EQ(s->puzzle.Tiles, tiles);
  EXPECT_EQ(s->platform.video.pixels, replay->platform.video.pixels);
}

TEST(TilePuzzle, SolvingDropWithEscEndsWhateverTheAnswer) {
  // The last drop is made with Esc and the quit question answered N (after
  // the chirp, which a flush would otherwise swallow it with): the puzzle is
  // solved and ends all the same.
  std::string keys = SolvingKeys(ReplayShuffle());
  ASSERT_EQ(keys.substr(keys.size() - 7), "<Enter>");
  keys.replace(keys.size() - 7, 7, "<Esc><wait 300>n");
  auto s = MakeSession(keys);
  const std::vector<uint8_t> before = s->platform.video.pixels;
  TilePuzzle(*s);
  EXPECT_TRUE(s->puzzle.Quit);
  EXPECT_TRUE(PuzzleSolved(*s));
  EXPECT_EQ(s->platform.video.pixels, before);
}

TEST(TilePuzzle, DiagonalMouseStepsMoveAlongTheFreeDirections) {
  // The pointer is centred at (319, 173) before every step.
  const struct {
    const char* keys;
    int sel;
  } cases[] = {
      {"<move 300 150>", 0},                                                    // corner: nowhere
      {"<move 340 190>", 9},                                                    // down-right
      {"<Right><Right><Right><Right><Right><Right><Right><move 340 190>", 15},  // right edge
      {"<Down><Down><Down><move 340 150>", 17},                                 // up-right
      {"<Down><Down><Down><move 340 190>", 25},                                 // bottom edge
      {"<Right><move 300 190>", 8},                                             // down-left
  };
  for (const auto& c : cases) {
    Options o;
    o.seed = kSeed;
    o.linger_ms = 5000;
    auto s = test::MakeTestSession(o, std::string(c.keys) + "<Esc>y");
    SetVideoMode(*s, 16);
    DrawPattern(*s);
    ASSERT_GT(s->pointer.MouseButtons, 0);
    TilePuzzle(*s);
    EXPECT_EQ(s->puzzle.Sel, c.sel) << c.keys;
  }
}

TEST(TilePuzzle, ScriptGoesOnWithItsNextCommand) {
  // A screen with the puzzle between two programs: the second is started only
  // once the puzzle is left with Esc and Y; without input the run ends inside.
  const std::string dir = test::MakeTempDir("puzzlescript");
  test::WriteFile(dir + "/PUZ", "s BEFORE.EXE\rRF0 300 0 200\rV\rs AFTER.EXE\r");
  for (const bool quit : {false, true}) {
    const auto r = test::RunTalpa({"--headless", "--no-mouse", "--exec-log", "exec.log", "--keys",
                                   quit ? "<Esc>y" : "", "PUZ"},
                                  dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string log = test::ReadFile(dir + "/exec.log");
    const auto before = log.find("BEFORE.EXE");
    ASSERT_NE(before, std::string::npos) << log;
    EXPECT_EQ(log.find("AFTER.EXE", before) != std::string::npos, quit) << log;
  }
}

TEST(TilePuzzle, LeavesTheScriptsDrawingColour) {
  // The frames are drawn in 15 and 0; the next drawing command of the script
  // draws in the script's colour again, whether the puzzle was left or solved.
  const struct {
    const char* name;
    std::string keys;
  } cases[] = {{"left", "<Esc>y"},
               {"left after a drop", "<Enter><Right><Esc>y"},
               {"solved", SolvingKeys(ReplayShuffle())}};
  for (const auto& c : cases) {
    auto s = MakeSession(c.keys);
    s->drawing.CurrentColor = 12;
    GfxSetColor(s->gfx, 12);
    TilePuzzle(*s);
    EXPECT_EQ(GfxGetColor(s->gfx), 12) << c.name;
  }
}

}  // namespace
}  // namespace talpa

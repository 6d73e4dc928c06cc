// Tiles move whole in every mode, also where a tile is not a whole number of
// bytes wide (Hercules: 90 pixels at 8 a byte): no column stays behind, none
// is carried into another tile, and no frame is left when the puzzle ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "puzzle/tile_puzzle.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

TEST(WholeTiles, TheHerculesPuzzleLeavesNoFrameBehind) {
  const std::string dir = test::MakeTempDir("whole_tiles");
  test::WriteFile(dir + "/PUZ.SCR", "mode5\r\nV\r\n");
  const std::string png = dir + "/after.png";
  const auto r =
      test::RunTalpa({"--headless", "--no-mouse", "--adapter", "herc", "--seed", "5", "--keys",
                      "<Right><Right><Down><Esc>y", "--snapshot", png, "PUZ.SCR"},
                     dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const test::PngImage image = test::ReadPng(png);
  ASSERT_EQ(image.width, 720u);
  std::vector<int> lit_columns;
  for (int x = 0; x < 720; ++x) {
    for (int y = 0; y < static_cast<int>(image.height); ++y) {
      if (image.Index(x, y) != 0) {
        lit_columns.push_back(x);
        break;
      }
    }
  }
  EXPECT_TRUE(lit_columns.empty()) << "column " << lit_columns.front() << " lit";
  std::filesystem::remove_all(dir);
}

// Every place shows the tile the arrangement says, pixel for pixel.
TEST(WholeTiles, EveryPlaceShowsItsWholeTileAfterTheShuffle) {
  Options o;
  o.seed = 5;
  o.no_mouse = true;
  o.adapter = Adapter::kHerc;
  auto s = test::MakeTestSession(o, "");
  SetVideoMode(*s, 11);
  ASSERT_EQ(GfxGetMode(s->gfx), 11);
  // Each tile's columns in a pattern of their own: its number's bits in
  // every column, the last two included.
  Gfx& g = s->gfx;
  for (int y = 0; y <= GfxMaxY(g); ++y) {
    for (int x = 0; x <= GfxMaxX(g); ++x) {
      const int place = (y / 87) * 8 + x / 90;
      GfxSetColor(g, ((x % 90) + (y % 87) + place) % 3 == 0 ? 15 : 0);
      GfxPoint(g, x, y);
    }
  }
  const std::vector<uint8_t> before = s->platform.video.pixels;
  SetUpPuzzle(*s);
  ShufflePuzzle(*s);
  const std::vector<uint8_t>& after = s->platform.video.pixels;
  const int w = GfxMaxX(g) + 1;
  int wrong = 0;
  for (int place = 0; place < kPuzzlePlaces; ++place) {
    const int tile = s->puzzle.Tiles[static_cast<std::size_t>(place)];
    for (int y = 0; y < 87; ++y) {
      for (int x = 0; x < 90; ++x) {
        const auto at = [&](int p) {
          return static_cast<std::size_t>((p / 8 * 87 + y) * w + p % 8 * 90 + x);
        };
        if (after[at(place)] != before[at(tile)]) ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace talpa

// The files of an export: PNGs that decode to exactly the frame, from one
// encoder reused across pictures of every size; the tracks an earlier export
// left cleared once, and nothing else of the folder touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/output/snapshot_image.h"
#include "support/png_reader.h"
#include "support/test_session.h"

namespace talpa {
namespace {

SnapshotImage Picture(int width, int height, int colours, int kind, uint32_t seed) {
  SnapshotImage img;
  img.width = width;
  img.height = height;
  std::mt19937 rng(seed);
  for (int i = 0; i < colours; ++i) {
    img.palette.push_back(
        {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())});
  }
  img.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      switch (kind) {
        case 0:  // flat bands: long runs
          img.pixels[at] = static_cast<uint8_t>((y / 7) % colours);
          break;
        case 1:  // noise: no runs at all
          img.pixels[at] = static_cast<uint8_t>(rng() % colours);
          break;
        default:  // runs broken every few pixels, rows repeated
          img.pixels[at] = static_cast<uint8_t>(((x / 3) ^ (y / 2)) % colours);
      }
    }
  }
  return img;
}

TEST(ExportFiles, EveryPictureDecodesToItsPixelsThroughOneEncoder) {
  const std::string dir = test::MakeTempDir("export-png");
  // Large before small and small before large: what one picture leaves in the
  // encoder's buffers must not reach the next.
  const struct {
    int width, height, colours, kind;
    PixelAspect phys;
  } cases[] = {
      {640, 480, 256, 1, {}},      {1, 1, 2, 0, {}},         {320, 200, 256, 0, {5, 6}},
      {640, 350, 16, 2, {35, 48}}, {7, 3, 16, 1, {}},        {720, 348, 2, 2, {}},
      {640, 480, 256, 2, {}},      {33, 17, 256, 1, {1, 1}},
  };
  SnapshotEncoder encoder;
  uint32_t seed = 1;
  for (const auto& c : cases) {
    const SnapshotImage img = Picture(c.width, c.height, c.colours, c.kind, seed++);
    const std::string path = dir + "/p" + std::to_string(seed) + ".png";
    ASSERT_TRUE(encoder.Write(img, path, c.phys, Durability::kQuick)) << path;
    const test::PngImage png = test::ReadPng(path);
    ASSERT_TRUE(png.ok) << path;
    EXPECT_EQ(png.color_type, 3) << path;
    EXPECT_EQ(png.bit_depth, 8) << path;
    EXPECT_EQ(png.width, static_cast<uint32_t>(c.width)) << path;
    EXPECT_EQ(png.height, static_cast<uint32_t>(c.height)) << path;
    EXPECT_EQ(png.palette, img.palette) << path;
    EXPECT_EQ(png.pixels, img.pixels) << path;
    // The same picture written alone: the same bytes, whatever came before.
    const std::string alone = path + ".alone.png";
    ASSERT_TRUE(WriteSnapshotImage(img, alone, c.phys));
    EXPECT_EQ(test::ReadFile(path), test::ReadFile(alone)) << path;
  }
}

TEST(ExportFiles, PicturesItCannotHoldAreRefusedAndLeaveNoFile) {
  const std::string dir = test::MakeTempDir("export-png-bad");
  SnapshotImage no_palette = Picture(4, 4, 2, 0, 1);
  no_palette.palette.clear();
  SnapshotImage short_pixels = Picture(4, 4, 2, 0, 1);
  short_pixels.pixels.pop_back();
  SnapshotImage too_many_colours = Picture(4, 4, 2, 0, 1);
  too_many_colours.palette.resize(257);
  SnapshotImage empty;
  SnapshotEncoder encoder;
  for (const SnapshotImage* img : {&no_palette, &short_pixels, &too_many_colours, &empty}) {
    EXPECT_FALSE(encoder.Write(*img, dir + "/bad.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/bad.png"));
  }
  // And the encoder still writes the next one.
  const SnapshotImage good = Picture(8, 8, 16, 2, 3);
  ASSERT_TRUE(encoder.Write(good, dir + "/good.png"));
  EXPECT_EQ(test::ReadPng(dir + "/good.png").pixels, good.pixels);
}

TEST(ExportFiles, TracksAnEarlierExportLeftAreClearedOnlyUnderItsScreensNames) {
  const std::string dir = test::MakeTempDir("export-stale");
  test::WriteFile(dir + "/show.cfg", "QUIET\r\nLOUD\r\n");
  test::WriteFile(dir + "/QUIET", "O1\rRF0 0 10 10\r");
  test::WriteFile(dir + "/LOUD", "S440 100\r\nO2\r\n");
  std::filesystem::create_directories(dir + "/out");
  const struct {
    const char* file;
    bool stays;
  } files[] = {
      {"001-QUIET.wav", false},  // the silent screen's old track
      {"003-GONE.wav", true},    // no screen of this list has that name
      {"notes.wav", true},
      {"readme.txt", true},
  };
  for (const auto& f : files) test::WriteFile(dir + "/out/" + f.file, "old");
  const auto r = test::RunTalpa({"--export", "out", "show.cfg"}, dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const auto& f : files) {
    EXPECT_EQ(std::filesystem::exists(dir + "/out/" + f.file), f.stays) << f.file;
  }
  EXPECT_GT(test::ReadFile(dir + "/out/002-LOUD.wav").size(), 1000u) << "the new track";
  const std::string html = test::ReadFile(dir + "/out/index.html");
  EXPECT_EQ(html.find("001-QUIET.wav"), std::string::npos);
}

}  // namespace
}  // namespace talpa

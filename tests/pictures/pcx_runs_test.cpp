// The PCX run-length decoder against the format's definition, written out
// plainly here, on seeded streams of every packet kind: literals, runs of
// every count from 0 to 63, runs crossing row ends, a marker as the last
// byte, and every cut of the data.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "gfx/pcx_decode.h"

namespace talpa {
namespace {

// One plane of 8 bits, `width` x `height`, and its raster.
std::vector<uint8_t> File(int width, int height, const std::vector<uint8_t>& raster) {
  std::vector<uint8_t> f(128, 0);
  f[0] = 10;
  f[1] = 5;
  f[2] = 1;
  f[3] = 8;
  f[8] = static_cast<uint8_t>((width - 1) & 0xFF);
  f[9] = static_cast<uint8_t>((width - 1) >> 8);
  f[10] = static_cast<uint8_t>((height - 1) & 0xFF);
  f[11] = static_cast<uint8_t>((height - 1) >> 8);
  f[65] = 1;
  f[66] = static_cast<uint8_t>(width & 0xFF);
  f[67] = static_cast<uint8_t>(width >> 8);
  f.insert(f.end(), raster.begin(), raster.end());
  return f;
}

// The rows the definition gives: a byte of 0xC0 or more repeats the next
// byte (its low six bits) times, any other byte is itself; one stream for
// the whole raster.
std::vector<std::vector<uint8_t>> Reference(std::span<const uint8_t> raster, int width,
                                            int height) {
  std::vector<uint8_t> out;
  const auto want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < raster.size() && out.size() < want; ++i) {
    if (raster[i] < 0xC0) {
      out.push_back(raster[i]);
    } else if (i + 1 < raster.size()) {
      out.insert(out.end(), raster[i] & 0x3F, raster[i + 1]);
      ++i;
    }
  }
  std::vector<std::vector<uint8_t>> rows;
  const auto w = static_cast<std::size_t>(width);
  for (std::size_t y = 0; (y + 1) * w <= out.size() && static_cast<int>(y) < height; ++y)
    rows.emplace_back(out.begin() + static_cast<std::ptrdiff_t>(y * w),
                      out.begin() + static_cast<std::ptrdiff_t>((y + 1) * w));
  return rows;
}

std::vector<uint8_t> Packets(std::mt19937& rng, std::size_t pixels, int long_runs) {
  std::vector<uint8_t> r;
  std::size_t made = 0;
  while (made < pixels) {
    const uint32_t pick = rng() % 100;
    if (pick < 50) {
      r.push_back(static_cast<uint8_t>(rng() % 0xC0));
      ++made;
    } else {
      const int count = static_cast<int>(pick) < 50 + long_runs ? static_cast<int>(rng() % 64) : 1;
      r.push_back(static_cast<uint8_t>(0xC0 | count));
      r.push_back(static_cast<uint8_t>(rng()));
      made += static_cast<std::size_t>(count);
    }
  }
  return r;
}

TEST(PcxRuns, EveryStreamDecodesAsTheDefinitionSays) {
  struct Case {
    int width, height, long_runs;  // long_runs: per cent of packets with any count
  };
  const Case cases[] = {{1, 40, 30},  {7, 30, 30},  {8, 30, 30},  {9, 30, 50},
                        {63, 20, 50}, {64, 20, 10}, {65, 20, 45}, {640, 12, 25}};
  std::mt19937 rng(1994);
  for (const Case& c : cases) {
    for (int round = 0; round < 20; ++round) {
      const std::vector<uint8_t> raster =
          Packets(rng, static_cast<std::size_t>(c.width) * c.height, c.long_runs);
      // Whole, and cut anywhere (a cut may leave a marker as the last byte).
      for (std::size_t keep : {raster.size(), raster.size() * 3 / 4, raster.size() / 2,
                               static_cast<std::size_t>(rng() % (raster.size() + 1))}) {
        const std::span<const uint8_t> part(raster.data(), keep);
        const std::vector<uint8_t> file =
            File(c.width, c.height, std::vector<uint8_t>(part.begin(), part.end()));
        const auto header = pcx::ParseHeader(file);
        ASSERT_TRUE(header);
        std::vector<std::vector<uint8_t>> rows;
        const picture::Verdict v =
            pcx::DecodeRows(file, *header, file.size(), [&](int y, std::span<const uint8_t> px) {
              EXPECT_EQ(y, static_cast<int>(rows.size()));
              rows.emplace_back(px.begin(), px.end());
            });
        const auto expected = Reference(part, c.width, c.height);
        EXPECT_EQ(rows, expected) << c.width << " x " << c.height << ", " << keep << " bytes";
        EXPECT_EQ(v.Whole(), static_cast<int>(expected.size()) == c.height)
            << c.width << " x " << c.height << ", " << keep << " bytes";
      }
    }
  }
}

}  // namespace
}  // namespace talpa

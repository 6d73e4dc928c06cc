// Sound in the window, through SDL's disk audio driver: the device output
// holds the sound file's samples, and a key ends an endless sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <vector>

#include "sound/voc_builder.h"
#include "support/test_session.h"
#include "xvfb_session.h"

namespace talpa::test {
namespace {

// The 1 kHz share of a stretch of samples (a single-bin DFT against the whole).
double ShareAt(const std::vector<float>& s, std::size_t from, std::size_t n, double hz) {
  double re = 0, im = 0, energy = 0;
  for (std::size_t i = from; i < from + n && i < s.size(); ++i) {
    const double w = 2 * std::numbers::pi * hz * static_cast<double>(i) / 48000.0;
    re += s[i] * std::cos(w);
    im += s[i] * std::sin(w);
    energy += s[i] * s[i];
  }
  if (energy <= 0) return 0;
  return 2 * (re * re + im * im) / (static_cast<double>(n) * energy);
}

TEST(WindowSound, TheDeviceGetsTheFileAndAKeyEndsAnEndlessSound) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
  const std::string dir = MakeTempDir("window-sound");
  // An endless loop of a 1 kHz sine, 8-bit at 10989 Hz.
  sound::test::Bytes pcm;
  for (int i = 0; i < 1099; ++i)
    pcm.push_back(static_cast<uint8_t>(
        std::lround(128 + 100 * std::sin(2 * std::numbers::pi * 1000 * i / (1e6 / 91)))));
  sound::test::VocBuilder voc;
  voc.RepeatStart(0xFFFF).Sound1(165, 0, pcm).RepeatEnd().End();
  WriteFile(dir + "/LOOP.VOC", std::string(voc.bytes().begin(), voc.bytes().end()));
  WriteFile(dir + "/T", "v LOOP.VOC\r\nS880 200\r\nD100\r\n");

  XvfbServer x(800, 600);
  ASSERT_TRUE(x.ok());
  WindowRun run(x, {"--keys", "<wait 1500>x", "--linger", "300", "--sound-log", "s.log", "T"}, dir,
                {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", dir + "/device.raw"}});
  ASSERT_EQ(run.Wait(20000), 0) << run.err();

  std::ifstream in(dir + "/device.raw", std::ios::binary);
  const std::string raw{std::istreambuf_iterator<char>(in), {}};
  std::vector<float> s(raw.size() / sizeof(float));
  std::memcpy(s.data(), raw.data(), s.size() * sizeof(float));
  ASSERT_GT(s.size(), 48000u) << "a second of output at least";
  // Somewhere the output is the file's 1 kHz tone.
  double best = 0;
  for (std::size_t at = 0; at + 4800 < s.size(); at += 2400)
    best = std::max(best, ShareAt(s, at, 4800, 1000));
  EXPECT_GT(best, 0.9);

  // The key at 1.5 s ended the loop: the 880 Hz tone follows it.
  std::istringstream log(ReadFile(dir + "/s.log"));
  long ms = 0, hz = 0, tone_ms = -1;
  while (log >> ms >> hz)
    if (hz == 880) tone_ms = ms;
  EXPECT_GE(tone_ms, 1400);
  EXPECT_LT(tone_ms, 4000);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace talpa::test

// The run's audio track: 48 kHz 16-bit mono WAV on the run's clock.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio_track.h"

namespace talpa {
namespace {

// Drives a track by explicit run times, then reads the finished WAV back through libsndfile to
// check its format, its length and where sound starts and stops, and checks that an impossible
// path gives no track but an error text.
std::string TempPath(const char* tag) {
  return std::string(::testing::TempDir()) + "talpa-track-" + tag + "-" +
         std::to_string(::getpid()) + ".wav";
}

TEST(AudioTrack, WritesTheRunsSoundAt48kHz16BitMonoOnItsClock) {
  const std::string path = TempPath("track");
  std::string error;
  auto track = AudioTrack::Create(path, &error);
  ASSERT_TRUE(track) << error;
  track->mixer().Tone(440, 100);
  track->AdvanceTo(150);
  track->mixer().Tone(0, 200);
  ASSERT_TRUE(track->Finish(500));
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(info.frames, 500 * 48);
  std::vector<float> s(static_cast<std::size_t>(info.frames));
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  std::remove(path.c_str());
  // These starting values make a silent track fail: first would stay at 24000 samples, which is
  // 500 ms instead of 100.
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0.0f) first = std::min(first, i), last = i;
  // The onset may be off by 0.1 ms, about 5 samples around sample 4800, while the end gets a full
  // 1 ms.
  EXPECT_NEAR(first / 48.0, 100.0, 0.1);
  EXPECT_NEAR(last / 48.0, 200.0, 1.0);
}

TEST(AudioTrack, AFileThatCannotBeMadeIsAnError) {
  std::string error;
  EXPECT_FALSE(AudioTrack::Create("/nonexistent-dir/x.wav", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace talpa

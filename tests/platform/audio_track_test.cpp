// The run's audio track: 48 kHz 16-bit mono WAV on the run's clock.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/output/audio_track.h"

namespace talpa {
namespace {

// Renders tones through AudioTrack into WAV files and reads them back, checking format, length,
// timing and whether a file exists at all. The tests drive a track in clock order: tones are
// placed on its mixer at given milliseconds, AdvanceTo moves the clock along, and Finish sets the
// total length before the file is read. The process id in the temporary name keeps parallel runs
// apart.
std::string TempPath(const char* tag) {
  return std::string(::testing::TempDir()) + "talpa-track-" + tag + "-" +
         std::to_string(::getpid()) + ".wav";
}

TEST(AudioTrack, WritesTheRunsSoundAt48kHz16BitMonoOnItsClock) {
  const std::string path = TempPath("track");
  auto created = AudioTrack::Create(path);
  ASSERT_TRUE(created) << created.reason();
  // This only refers into `created`, which goes on owning the track.
  std::unique_ptr<AudioTrack>& track = *created;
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
  // At 48 kHz a millisecond is 48 frames, so 500 ms make 24000, the silence after the tone
  // included.
  EXPECT_EQ(info.frames, 500 * 48);
  std::vector<float> s(static_cast<std::size_t>(info.frames));
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  std::remove(path.c_str());
  // Starting `first` at the end makes a silent file fail: it would read as 500 ms, not 100.
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0.0f) first = std::min(first, i), last = i;
  // Sample 4800 is 100 ms. The start may be off by under 5 samples, the end by 48.
  EXPECT_NEAR(first / 48.0, 100.0, 0.1);
  EXPECT_NEAR(last / 48.0, 200.0, 1.0);
}

TEST(AudioTrack, AFileThatCannotBeMadeIsAnError) {
  const auto created = AudioTrack::Create("/nonexistent-dir/x.wav");
  EXPECT_FALSE(created);
  EXPECT_FALSE(created.reason().empty());
}

// A file that cannot be opened reads as empty, so the test below checks existence separately.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A track made once it sounds: the same file as one made at once, and no
// file at all for a screen that sounded nothing.
TEST(AudioTrack, MadeOnSoundIsTheSameFileOrNone) {
  struct Case {
    const char* name;
    int tone_at_ms;  // 0: no tone
    bool keep;
    bool file;
  } cases[] = {
      {"tone after silence longer than a block", 300, true, true},
      {"tone at once", 1, true, true},
      {"silent, kept", 0, true, true},
      {"silent, not kept", 0, false, false},
  };
  for (const Case& c : cases) {
    const std::string eager_path = TempPath("eager");
    const std::string lazy_path = TempPath("lazy");
    auto created = AudioTrack::Create(eager_path);
    ASSERT_TRUE(created) << created.reason();
    std::unique_ptr<AudioTrack> eager = std::move(*created);
    auto lazy = AudioTrack::CreateOnSound(lazy_path);
    ASSERT_TRUE(eager && lazy);
    // Both tracks get identical calls at identical times, so any difference in the files comes
    // from when they were made. The first case sounds from 300 to 420 ms of 700.
    for (AudioTrack* t : {eager.get(), lazy.get()}) {
      t->AdvanceTo(c.tone_at_ms);
      if (c.tone_at_ms > 0) t->mixer().Tone(523, c.tone_at_ms);
      t->AdvanceTo(c.tone_at_ms + 120);
      if (c.tone_at_ms > 0) t->mixer().Tone(0, c.tone_at_ms + 120);
    }
    ASSERT_TRUE(eager->Finish(700)) << c.name;
    // For the lazy track Finish tells whether there is a file; `keep` matters only when nothing
    // sounded.
    EXPECT_EQ(lazy->Finish(700, c.keep), c.file) << c.name;
    EXPECT_EQ(::access(lazy_path.c_str(), F_OK) == 0, c.file) << c.name;
    if (c.file) {
      // Equal bytes mean that the late file also holds the silence from before its first tone.
      EXPECT_EQ(Bytes(lazy_path), Bytes(eager_path)) << c.name;
    }
    std::remove(eager_path.c_str());
    std::remove(lazy_path.c_str());
  }
}

}  // namespace
}  // namespace talpa

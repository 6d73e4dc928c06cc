// The mixer: the speaker's square wave, sound voices resampled to 48 kHz,
// click-free starts and stops, volume and mute, the device clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/mixer.h"

namespace talpa::sound {
namespace {

// Renders the mixer's output into a buffer and measures pitch, loudness and jumps between samples
// to judge what would be heard. Tones, sounds, stops and volume changes are given with a time in
// ms and are mostly queued before any rendering. The output is then drawn in blocks of 480 frames,
// 10 ms each, stamped with their start time. At 48 frames per ms, a window such as 20 * 48 begins
// 20 ms into the buffer.
std::vector<float> RenderMs(Mixer& m, double from_ms, double to_ms) {
  const auto frames = static_cast<std::size_t>((to_ms - from_ms) * kMixRate / 1000.0);
  std::vector<float> out(frames);
  for (std::size_t at = 0; at < frames; at += 480) {
    const int n = static_cast<int>(std::min<std::size_t>(480, frames - at));
    m.Render(out.data() + at, n, from_ms + at * 1000.0 / kMixRate);
  }
  return out;
}

// The frequency from rising zero crossings, interpolated between samples.
double Frequency(const std::vector<float>& s, std::size_t from, std::size_t to) {
  std::vector<double> rises;
  // Interpolation places a crossing between samples: from -0.1 to 0.3 it lies 0.25 of a sample
  // after the first. Without it short windows would measure too coarsely for the tolerances used
  // here.
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) rises.push_back(i - 1 + s[i - 1] / (s[i - 1] - s[i]));
  if (rises.size() < 2) return 0.0;
  // n crossings enclose n - 1 periods.
  return kMixRate * (rises.size() - 1) / (rises.back() - rises.front());
}

std::shared_ptr<const Sound> Sine(double hz, uint32_t rate, double ms, float amplitude = 0.5f) {
  auto pcm = std::make_shared<std::vector<float>>(static_cast<std::size_t>(rate * ms / 1000.0));
  for (std::size_t i = 0; i < pcm->size(); ++i)
    (*pcm)[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  auto s = std::make_shared<Sound>();
  s->segments.push_back({rate, std::move(pcm), 0});
  return s;
}

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0.0f;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

// The largest jump between neighbouring samples: a click is a jump.
float LargestStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0.0f;
  // Starts at 1 at the earliest, because each sample is compared with the one before it.
  for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < s.size(); ++i)
    p = std::max(p, std::fabs(s[i] - s[i - 1]));
  return p;
}

TEST(Mixer, SoundsAreResampledToTheirPitchAtEveryRate) {
  for (uint32_t rate : {8000u, 11025u, 22050u, 44100u, 48000u, 96000u}) {
    Mixer m;
    m.SetVolume(100, false, 0);
    // Starting at 10 ms and lasting 300, the sound ends at 310 whatever its rate. The windows
    // below stand just on either side of those two edges.
    m.Play(Sine(1000, rate, 300), 10);
    const auto out = RenderMs(m, 0, 400);
    EXPECT_NEAR(Frequency(out, 20 * 48, 300 * 48), 1000.0, 2.0) << rate;
    EXPECT_NEAR(Peak(out, 100 * 48, 200 * 48), 0.5f, 0.03f) << rate;
    EXPECT_LT(Peak(out, 0, 9 * 48), 1e-4f) << "nothing before the start " << rate;
    EXPECT_LT(Peak(out, 312 * 48, 400 * 48), 1e-3f) << "nothing after the end " << rate;
    EXPECT_GT(Peak(out, 305 * 48, 309 * 48), 0.3f) << "the end is where its length says " << rate;
  }
}

TEST(Mixer, SegmentsOfDifferentRatesAndSilencePlayInTurn) {
  auto s = std::make_shared<Sound>(*Sine(500, 8000, 100));
  // A segment without samples is silence, and its length is given in frames of its own rate.
  s->segments.push_back({11025, nullptr, 11025 / 10});  // 100 ms of silence
  s->segments.push_back(Sine(2000, 22050, 100)->segments[0]);
  Mixer m;
  m.SetVolume(100, false, 0);
  m.Play(s, 0);
  const auto out = RenderMs(m, 0, 320);
  EXPECT_NEAR(Frequency(out, 5 * 48, 95 * 48), 500.0, 2.0);
  EXPECT_LT(Peak(out, 110 * 48, 195 * 48), 1e-3f);
  EXPECT_NEAR(Frequency(out, 205 * 48, 295 * 48), 2000.0, 4.0);
}

TEST(Mixer, AnEndlessLoopPlaysUntilStoppedAndStopsWithoutAClick) {
  // Ten ms of 1000 Hz is ten whole cycles, so the end joins the beginning without a jump of its
  // own.
  auto s = std::make_shared<Sound>(*Sine(1000, 8000, 10));
  s->loop_from = 0;
  Mixer m;
  m.SetVolume(100, false, 0);
  m.Play(s, 0);
  // The time falls inside a 10 ms block, so the stop has to act in mid-block.
  m.StopSounds(1000.3);
  const auto out = RenderMs(m, 0, 1100);
  EXPECT_GT(Peak(out, 900 * 48, 1000 * 48), 0.45f) << "still playing after 100 loops";
  // The sine itself moves by up to 0.5 * 2 * pi * 1000 / 48000, about 0.065 per sample. The limit
  // is just above that, so a cut at a high point would show.
  EXPECT_LT(LargestStep(out, 995 * 48, 1010 * 48), 0.08f) << "a fade, not a cut";
  EXPECT_LT(Peak(out, 1010 * 48, 1100 * 48), 1e-4f);
  EXPECT_TRUE(m.Quiet());
}

TEST(Mixer, StartsAreFadedIn) {
  // A constant full-scale sound: without a ramp the first sample jumps to 1.
  auto pcm = std::make_shared<std::vector<float>>(4800, 0.9f);
  auto s = std::make_shared<Sound>();
  s->segments.push_back({48000, pcm, 0});
  Mixer m;
  m.SetVolume(100, false, 0);
  m.Play(s, 5);
  const auto out = RenderMs(m, 0, 50);
  // To reach 0.9 in steps below 0.05, the ramp must take more than 18 samples.
  EXPECT_LT(LargestStep(out, 0, 20 * 48), 0.05f);
}

TEST(Mixer, SpeakerAndVoicesMixAndTheToneKeepsItsPitch) {
  Mixer m;
  m.Tone(440, 0);
  m.Play(Sine(3000, 22050, 200, 0.1f), 0);
  const auto out = RenderMs(m, 0, 300);
  // The sound lasts 200 ms, so from 220 on the tone is alone. The pitch is compared with
  // SpeakerFrequency(440), not with 440 itself.
  EXPECT_NEAR(Frequency(out, 220 * 48, 300 * 48), SpeakerFrequency(440), 0.5);
  EXPECT_GT(LargestStep(out, 0, 190 * 48), 0.0f);
}

TEST(Mixer, VolumeAndMuteScaleEverythingAndGlide) {
  const struct {
    int volume;
    bool muted;
    // Loudness goes with the square of the volume: 50 percent gives 0.5 * 0.5 * 0.5 = 0.125.
    float peak;
  } cases[] = {{100, false, 0.5f}, {50, false, 0.125f}, {0, false, 0.0f}, {100, true, 0.0f}};
  for (const auto& c : cases) {
    Mixer m;
    m.SetVolume(c.volume, c.muted, 0);
    m.Play(Sine(1000, 48000, 200), 0);
    const auto out = RenderMs(m, 0, 200);
    EXPECT_NEAR(Peak(out, 50 * 48, 200 * 48), c.peak, 0.01f) << c.volume << " " << c.muted;
  }
  Mixer m;
  m.SetVolume(100, false, 0);
  m.Tone(1000, 0);
  m.SetVolume(0, true, 100);
  const auto out = RenderMs(m, 0, 200);
  EXPECT_LT(Peak(out, 125 * 48, 200 * 48), 1e-6f) << "muted after the glide";
  EXPECT_GT(Peak(out, 101 * 48, 103 * 48), 0.1f) << "a glide, not a step";
}

TEST(Mixer, IsQuietOnlyWhenNothingSoundsOrWaits) {
  Mixer m;
  EXPECT_TRUE(m.Quiet());
  m.Tone(440, 10);
  // A tone due at 10 ms already counts, although nothing has been rendered yet.
  EXPECT_FALSE(m.Quiet());
  RenderMs(m, 0, 20);
  EXPECT_FALSE(m.Quiet());
  m.Tone(0, 20);
  // This renders only 9 frames, too few for the tone to have died away.
  RenderMs(m, 20, 20.2);
  EXPECT_FALSE(m.Quiet()) << "ringing down";
  RenderMs(m, 20.2, 30);
  EXPECT_TRUE(m.Quiet());
}

TEST(LiveClock, BuffersPlayOneDelayLateAndResyncAfterAPause) {
  LiveClock c;
  EXPECT_DOUBLE_EQ(c.BufferStart(480, 100), 100 - LiveClock::kDelayMs);
  // A buffer of 480 frames lasts 10 ms, so the second follows at 110 although it was asked for at
  // 115.
  EXPECT_DOUBLE_EQ(c.BufferStart(480, 115), 110 - LiveClock::kDelayMs) << "jitter ignored";
  // The next buffer would be due at 120. A call at 5000 is too far off to be jitter, so the clock
  // starts afresh from it.
  EXPECT_DOUBLE_EQ(c.BufferStart(480, 5000), 5000 - LiveClock::kDelayMs) << "paused";
}

}  // namespace
}  // namespace talpa::sound

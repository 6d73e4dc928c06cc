// The speaker's sound: the square wave the audio callback plays, through the
// mixer and the device clock as the callback drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/mixer.h"

namespace talpa {
namespace {

using sound::kMixRate;
using sound::SpeakerFrequency;
constexpr int kSynthRate = kMixRate;

// The mixer as the device's callback runs it, at full volume.
class SquareSynth {
 public:
  // Taken from the wave itself, so the limits in the tests are shares of the real level and hold
  // if that level is changed.
  static constexpr float kAmplitude = sound::SpeakerWave::kAmplitude;
  SquareSynth() { mixer_.SetVolume(100, false, 0); }
  void Queue(uint32_t hz, uint64_t at_ms) { mixer_.Tone(hz, static_cast<double>(at_ms)); }
  void Render(float* out, int frames, uint64_t now_ms) {
    // The mixer is given the time at which this buffer starts, which the clock works out from the
    // callback's time and the buffer's length.
    mixer_.Render(out, frames, clock_.BufferStart(frames, static_cast<double>(now_ms)));
  }

 private:
  sound::Mixer mixer_;
  sound::LiveClock clock_;
};

// Renders in device-sized buffers, the clock advancing with the samples.
std::vector<float> RenderSeconds(SquareSynth& synth, double seconds, uint64_t start_ms = 0,
                                 int jitter_ms = 0) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kSynthRate));
  for (std::size_t at = 0, n = 0; at < out.size(); at += 512, ++n) {
    const int frames = static_cast<int>(std::min<std::size_t>(512, out.size() - at));
    // A repeatable scatter from -jitter_ms to +jitter_ms, without a random generator. With 8 the
    // remainder is taken by 17, so the first three buffers get -8, 6 and 3 ms.
    const int jitter = jitter_ms ? static_cast<int>(n * 7919 % (2 * jitter_ms + 1)) - jitter_ms : 0;
    // The second jitter_ms keeps the sum from going below zero before the cast to unsigned: with
    // 8, the callbacks come 0 to 16 ms late and never early.
    const auto now = static_cast<uint64_t>(start_ms + at * 1000 / kSynthRate + jitter + jitter_ms);
    synth.Render(out.data() + at, frames, now);
  }
  return out;
}

// The timer divides 1193182 Hz by a whole number, so the pitch heard differs a little from the one
// asked for. 18 Hz gives 66287, which leaves 751 in 16 bits and sounds at about 1589 Hz. A request
// for 0 must give 0 and not divide.
TEST(SquareSynth, FrequencyComesFromTheTimerDivisor) {
  const struct {
    uint32_t hz;
    double expected;
  } cases[] = {
      {0, 0.0},
      {440, 1193182.0 / 2711},  // 440.13 Hz
      {1000, 1193182.0 / 1193},
      {18, 1193182.0 / (66287 & 0xFFFF)},  // the divisor wraps in 16 bits
      {1193182, 1193182.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SpeakerFrequency(c.hz), c.expected) << c.hz;
}

TEST(SquareSynth, A440HasItsPeriodAndNoDcOffset) {
  SquareSynth synth;
  synth.Queue(440, 0);
  const std::vector<float> out = RenderSeconds(synth, 1.0, 100);
  // Rising zero crossings, interpolated between samples.
  std::vector<double> rises;
  for (std::size_t i = 1; i < out.size(); ++i) {
    // The crossing lies between the two samples in proportion to their values: from -0.3 to 0.1 it
    // is 0.75 of a sample after the first.
    if (out[i - 1] < 0.0f && out[i] >= 0.0f)
      rises.push_back(static_cast<double>(i - 1) + out[i - 1] / (out[i - 1] - out[i]));
  }
  // One second holds about 440 rises. The assertion also stops the test before front() and back()
  // would be used on an empty list.
  ASSERT_GT(rises.size(), 400u);
  // Averaged over the whole span, where n crossings enclose n - 1 periods, so the error of a
  // single crossing hardly counts.
  const double period = (rises.back() - rises.front()) / static_cast<double>(rises.size() - 1);
  EXPECT_NEAR(period, kSynthRate / SpeakerFrequency(440), 0.05);

  double sum = 0.0, peak = 0.0;
  for (float v : out) {
    sum += v;
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
  }
  EXPECT_LT(std::fabs(sum / static_cast<double>(out.size())), 0.002 * SquareSynth::kAmplitude);
  EXPECT_GT(peak, 0.9 * SquareSynth::kAmplitude);
  EXPECT_LT(peak, 1.1 * SquareSynth::kAmplitude) << "the band-limited edges barely overshoot";
}

TEST(SquareSynth, EdgesAreBandLimited) {
  SquareSynth synth;
  synth.Queue(3000, 0);
  const std::vector<float> out = RenderSeconds(synth, 0.1, 50);
  // A naive square wave only ever holds +A and -A; a band-limited one passes between.
  int between = 0;
  // At about 3 kHz a tenth of a second has some 600 edges, so well over 100 samples should be
  // caught on their way between the two levels.
  for (float v : out) between += std::fabs(v) < 0.8f * SquareSynth::kAmplitude ? 1 : 0;
  EXPECT_GT(between, 100);
}

TEST(SquareSynth, SilenceAndInaudibleTonesAreZero) {
  for (uint32_t hz : {0u, 30000u, 1193182u}) {
    SquareSynth synth;
    synth.Queue(hz, 0);
    // Compared with exact zero, because SoundingSpan too takes any other value for sound.
    for (float v : RenderSeconds(synth, 0.05, 20)) ASSERT_EQ(v, 0.0f) << hz;
  }
}

// Where the sound is on, in samples.
std::pair<std::size_t, std::size_t> SoundingSpan(const std::vector<float>& out) {
  // The span includes both ends. Without any sound it comes back as {size, 0}, with first after
  // last.
  std::size_t first = out.size(), last = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != 0.0f) {
      first = std::min(first, i);
      last = i;
    }
  }
  return {first, last};
}

TEST(SquareSynth, ToneChangesKeepTheirSpacingDespiteCallbackJitter) {
  for (int jitter_ms : {0, 8}) {
    SquareSynth synth;
    // 440 Hz sounds from 500 to 600 ms and 880 Hz from 650 to 700 ms. Only lengths and distances
    // are checked, so a constant delay of the whole output is allowed.
    synth.Queue(440, 500);
    synth.Queue(0, 600);
    synth.Queue(880, 650);
    synth.Queue(0, 700);
    const std::vector<float> out = RenderSeconds(synth, 1.0, 0, jitter_ms);
    // The cut at 630 ms, at 48 samples to the millisecond, falls in the gap between the tones, so
    // each half holds one of them.
    std::vector<float> first_tone(out.begin(), out.begin() + 630 * 48);
    const auto [on, off] = SoundingSpan(first_tone);
    const double per_ms = kSynthRate / 1000.0;
    EXPECT_NEAR((off - on) / per_ms, 100.0, 1.0) << "jitter " << jitter_ms;
    std::vector<float> second(out.begin() + 630 * 48, out.end());
    const auto [on2, off2] = SoundingSpan(second);
    EXPECT_NEAR((off2 - on2) / per_ms, 50.0, 1.0) << "jitter " << jitter_ms;
    // on2 counts from the cut, so the cut is added back before the starts are compared: 650 - 500
    // = 150 ms.
    EXPECT_NEAR((on2 + 630 * 48 - on) / per_ms, 150.0, 1.0) << "jitter " << jitter_ms;
  }
}

TEST(SquareSynth, LateChangesPlayAtOnce) {
  SquareSynth synth;
  std::vector<float> buf(512);
  // Starts the clock before the late tone is queued. The next call comes 11 ms on, about the
  // length of 512 samples.
  synth.Render(buf.data(), 512, 1000);
  synth.Queue(440, 10);  // long past
  synth.Render(buf.data(), 512, 1011);
  EXPECT_GT(buf[1], 0.0f) << "from the first samples on";
}

}  // namespace
}  // namespace talpa

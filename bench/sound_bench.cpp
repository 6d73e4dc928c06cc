// Sound: decoding ten minutes of 22 kHz .VOC (8-bit PCM and 4-bit ADPCM) and
// WAV, speech synthesis of a 30-word sentence, and the mixer's cost per
// second of output. Counters give the speed as a multiple of real time.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_file.h"
#include "sound/speech.h"

namespace {

constexpr int kRate = 22050;
constexpr int kSeconds = 600;

// Music-like material: a few drifting partials, an envelope and some noise,
// so neither codec sees long runs of the same value.
std::vector<float> Material(int rate, int seconds) {
  // Widened before multiplying; ten minutes at 22050 Hz is 13,230,000 samples.
  std::vector<float> out(static_cast<std::size_t>(rate) * seconds);
  // The fixed seed gives the same noise in every run, so results can be compared.
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0.0f, 0.02f);
  // Phases are summed step by step because the frequencies drift; each sample adds only its own
  // small advance, which keeps the waves free of jumps.
  double p1 = 0, p2 = 0, p3 = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    p1 += 2 * M_PI * (220 + 30 * std::sin(t * 0.7)) / rate;
    p2 += 2 * M_PI * (660 + 90 * std::sin(t * 0.3)) / rate;
    p3 += 2 * M_PI * (1760 + 200 * std::sin(t * 1.1)) / rate;
    const double env = 0.5 + 0.5 * std::sin(t * 2.3);
    // The partials peak at 0.7 and the noise deviates by 0.02, which leaves room below 1.0 for the
    // 8-bit conversion in MakeVoc.
    out[i] =
        static_cast<float>(env * (0.4 * std::sin(p1) + 0.2 * std::sin(p2) + 0.1 * std::sin(p3))) +
        noise(rng);
  }
  return out;
}

// Appends a type byte, the body's length in three bytes, low byte first, and the body. A body of
// 65538 bytes (0x010002) gets the length bytes 02 00 01. Lengths must fit in 24 bits.
void Block(std::vector<uint8_t>& voc, uint8_t type, const std::vector<uint8_t>& body) {
  voc.push_back(type);
  const auto n = static_cast<uint32_t>(body.size());
  voc.push_back(n & 0xFF);
  voc.push_back((n >> 8) & 0xFF);
  voc.push_back((n >> 16) & 0xFF);
  voc.insert(voc.end(), body.begin(), body.end());
}

// 8-bit PCM or 4-bit ADPCM codes in 64 KB blocks, as recording programs wrote them.
std::vector<uint8_t> MakeVoc(const std::vector<float>& pcm, uint8_t pack) {
  const std::string magic = "Creative Voice File\x1A";
  std::vector<uint8_t> voc(magic.begin(), magic.end());
  for (uint8_t b : {0x1A, 0x00, 0x0A, 0x01, 0x29, 0x11}) voc.push_back(b);
  std::vector<uint8_t> data;
  if (pack == 0) {
    // Maps -1..1 to unsigned bytes around 128: 0 gives 127.5, rounded to 128, and 1 gives 254.5,
    // rounded to 255.
    for (float v : pcm) data.push_back(static_cast<uint8_t>(std::lround(127.5f + v * 127.0f)));
  } else {
    std::mt19937 rng(3);
    // Two codes share a byte, so half as many bytes as samples. The codes are random, not encoded
    // from pcm, which supplies only the length.
    data.resize(pcm.size() / 2);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
  }
  // The rate is stored as a rounded period in microseconds: 1000000 / 22050 = 45, so the byte is
  // 211. Turning it back gives 1000000 / 45 = 22222 Hz, a little above kRate.
  const uint8_t tc = static_cast<uint8_t>(256 - 1000000 / kRate);
  for (std::size_t at = 0; at < data.size(); at += 65536) {
    std::vector<uint8_t> body;
    // Only the first block (type 1) carries the rate and packing bytes; the type 2 blocks after it
    // continue the same sound with bare data.
    if (at == 0) body = {tc, pack};
    body.insert(body.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + 65536)));
    Block(voc, at == 0 ? 1 : 2, body);
  }
  // The end marker is a lone type byte without a length, so it does not go through Block.
  voc.push_back(0);
  return voc;
}

std::vector<uint8_t> MakeWav(const std::vector<float>& pcm) {
  // The process id keeps two runs at the same time from sharing a file.
  const std::string path = "/tmp/talpa-sound-bench-" + std::to_string(::getpid()) + ".wav";
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  // Closing completes the header and flushes the data, so it must come before the file is read
  // back.
  sf_close(f);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::remove(path.c_str());
  return bytes;
}

const std::vector<float>& TenMinutes() {
  // Built at the first call and then shared; callers get a reference and do not copy the samples.
  static const std::vector<float> pcm = Material(kRate, kSeconds);
  return pcm;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& file) {
  double seconds = 0;
  for (auto _ : state) {
    // The sound dies at the end of each iteration, so freeing it is part of the measured time.
    auto sound = talpa::sound::LoadSound(file);
    benchmark::DoNotOptimize(sound);
    // A failed load sets 0, which shows up as a speed of zero.
    seconds = sound ? sound->DurationMs() / 1000.0 : 0;
  }
  // Seconds of sound over seconds of real time: 600 s decoded in 30 ms would show as 20000.
  state.counters["x_realtime"] =
      benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(file.size()) * state.iterations());
}

void BM_DecodeVoc8Bit10Min(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count; the
  // static builds the file once, outside the timed loop.
  static const auto file = MakeVoc(TenMinutes(), 0);
  Decode(state, file);
}
BENCHMARK(BM_DecodeVoc8Bit10Min)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeVocAdpcm4Bit10Min(benchmark::State& state) {
  static const auto file = MakeVoc(TenMinutes(), 1);
  Decode(state, file);
}
BENCHMARK(BM_DecodeVocAdpcm4Bit10Min)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeWav16Bit10Min(benchmark::State& state) {
  static const auto file = MakeWav(TenMinutes());
  Decode(state, file);
}
BENCHMARK(BM_DecodeWav16Bit10Min)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: sox decoding the same file to float samples, thrown away. Its
// process start is part of its time, as a file player's would be.
void SoxDecode(benchmark::State& state, const std::vector<uint8_t>& file, const char* ext) {
  // sox tells the input format by the extension.
  const std::string path = "/tmp/talpa-sound-bench-" + std::to_string(::getpid()) + ext;
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }
  std::vector<std::string> args = {"sox",      "-q", path, "-t", "raw", "-e", "floating-point",
                                   "/dev/null"};
  // These pointers lead into the strings of args, which must stay unchanged until the last spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("sox is not installed");
      // Leaves the loop rather than the function, so the temporary file is still removed.
      break;
    }
    // Waiting keeps the iteration running until sox has ended, and reaps the child.
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  std::remove(path.c_str());
  // The output is thrown away and no length comes back, so the nominal ten minutes are used.
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(kSeconds) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SoxDecodeVoc8Bit10Min(benchmark::State& state) {
  static const auto file = MakeVoc(TenMinutes(), 0);
  SoxDecode(state, file, ".voc");
}
// Real time is essential here: sox works in a process of its own, whose CPU time is not in this
// one's.
BENCHMARK(BM_SoxDecodeVoc8Bit10Min)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoxDecodeWav16Bit10Min(benchmark::State& state) {
  static const auto file = MakeWav(TenMinutes());
  SoxDecode(state, file, ".wav");
}
BENCHMARK(BM_SoxDecodeWav16Bit10Min)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Speech30Words(benchmark::State& state) {
  // Opened once before the loop, so only the synthesis is timed.
  auto opened = talpa::sound::Speech::Open("");
  if (!opened) {
    state.SkipWithError(opened.error().reason.c_str());
    return;
  }
  const auto& speech = *opened;
  const std::string text =
      "Welcome to the presentation. Press any key to go on, or click a picture to see more. "
      "The next screens show the valley, the river and the old mill in the spring light.";
  double seconds = 0;
  for (auto _ : state) {
    const auto sound = speech->Say(text);
    // The length of the speech is known only from the result, so the last iteration's stands for
    // all.
    seconds = sound.DurationMs() / 1000.0;
  }
  state.counters["x_realtime"] =
      benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Speech30Words)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of output: the speaker changing tone every 50 ms, a 22 kHz file
// and 44.1 kHz music at once.
void BM_MixerSecond(benchmark::State& state) {
  const auto& pcm = TenMinutes();
  auto low = std::make_shared<talpa::sound::Sound>();
  // Two seconds of samples, as in the 44.1 kHz sound below (88200 / 44100), so neither runs out
  // within the second rendered.
  low->segments.push_back(
      {kRate, std::make_shared<std::vector<float>>(pcm.begin(), pcm.begin() + kRate * 2), 0});
  auto high = std::make_shared<talpa::sound::Sound>();
  high->segments.push_back(
      {44100, std::make_shared<std::vector<float>>(pcm.begin(), pcm.begin() + 88200), 0});
  std::vector<float> out(512);
  for (auto _ : state) {
    // A new mixer each time starts without sounds or tones from the last iteration.
    talpa::sound::Mixer mixer;
    mixer.Play(low, 0);
    mixer.Play(high, 0);
    // All 20 changes are queued before rendering: 200 at 0 ms up to 960 at 950 ms.
    for (int i = 0; i < 20; ++i) mixer.Tone(200 + 40 * i, i * 50.0);
    // Each block's time comes from its sample position, so no rounding error builds up. The last
    // block may reach past the second, as it is always 512 long.
    for (int at = 0; at < talpa::sound::kMixRate; at += 512)
      mixer.Render(out.data(), 512, at * 1000.0 / talpa::sound::kMixRate);
    benchmark::DoNotOptimize(out);
  }
  // An iteration stands for one second of output, so iterations per second is already the multiple
  // of real time.
  state.counters["x_realtime"] =
      benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixerSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

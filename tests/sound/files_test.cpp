// Sound files through libsndfile from memory.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/sound_file.h"
#include "sound/voc_builder.h"

namespace talpa::sound {
namespace {

// Builds sound files in memory and checks how they are identified and decoded. WAVs are written by
// libsndfile to a temporary file, read back as bytes and deleted; VOC data comes from a builder.
// The decoded segments are then compared with the samples that went in. The process id in the file
// name keeps test processes running side by side from sharing a file.
std::string TempPath(const char* tag) {
  return std::string(::testing::TempDir()) + "talpa-sound-" + tag + "-" +
         std::to_string(::getpid()) + ".wav";
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A WAV file written by libsndfile in the given format.
std::vector<uint8_t> MakeWav(int format, int rate, int channels, const std::vector<float>& frames) {
  const std::string path = TempPath("in");
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr);
  // The samples are interleaved, so the count of frames is the count of samples divided by the
  // channels.
  sf_writef_float(f, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
  // Closing completes the header and flushes the data, so the bytes may be read only after this.
  sf_close(f);
  auto bytes = ReadAll(path);
  std::remove(path.c_str());
  return bytes;
}

TEST(SoundFiles, WavsOfEachCodingDecodeToMono) {
  // The tolerance follows the coding: one 8-bit step is 1/128, about 0.008, while ADPCM is lossy
  // and needs far more room.
  const struct {
    const char* name;
    int format;
    int rate;
    int channels;
    float tolerance;
  } cases[] = {
      {"8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 0.01f},
      {"16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 1e-4f},
      {"16-bit stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 1e-4f},
      {"IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 8000, 1, 0.1f},
      {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 1, 1e-6f},
  };
  for (const auto& c : cases) {
    std::vector<float> frames;
    for (int i = 0; i < 2000; ++i)
      for (int ch = 0; ch < c.channels; ++ch)
        frames.push_back(0.5f * static_cast<float>(std::sin(i * 0.05 + ch)));
    const auto bytes = MakeWav(c.format, c.rate, c.channels, frames);
    EXPECT_EQ(IdentifySound(bytes), SoundFormat::kOther) << c.name;
    const auto sound = LoadSound(bytes);
    ASSERT_TRUE(sound && sound->segments.size() == 1) << c.name;
    const Segment& seg = sound->segments[0];
    EXPECT_EQ(seg.rate_hz, static_cast<uint32_t>(c.rate)) << c.name;
    ASSERT_GE(seg.Frames(), 1990u) << c.name;
    for (std::size_t i = 100; i < 1900; i += 97) {
      float want = 0.0f;
      for (int ch = 0; ch < c.channels; ++ch) want += frames[i * c.channels + ch];
      // Mono is the mean of the channels, not their sum.
      EXPECT_NEAR((*seg.pcm)[i], want / c.channels, c.tolerance) << c.name << " " << i;
    }
  }
}

TEST(SoundFiles, AVocIsReadByOurReaderAndGarbageIsUnknown) {
  // Codec 1 is 4-bit ADPCM: the first byte is a sample itself and the next holds two more, which
  // makes 3 frames. Read as plain PCM, the two bytes would make 2.
  const auto voc = test::VocBuilder().Sound1(156, 1, {128, 0x75}).End().bytes();
  EXPECT_EQ(IdentifySound(voc), SoundFormat::kVoc);
  ASSERT_TRUE(LoadSound(voc));
  EXPECT_EQ(LoadSound(voc)->segments[0].Frames(), 3u) << "ADPCM, not bytes as PCM";
  const std::vector<std::vector<uint8_t>> junk = {{}, {1, 2, 3}, std::vector<uint8_t>(5000, 'x')};
  for (const auto& j : junk) {
    EXPECT_EQ(IdentifySound(j), SoundFormat::kUnknown);
    EXPECT_FALSE(LoadSound(j));
  }
}

TEST(SoundFiles, ATruncatedWavPlaysWhatIsThere) {
  std::vector<float> frames(10000, 0.25f);
  auto bytes = MakeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, frames);
  // The header still announces 10000 frames, but about 10000 bytes remain. At two bytes a frame
  // that is close to 5000.
  bytes.resize(bytes.size() / 2);
  const auto sound = LoadSound(bytes);
  ASSERT_TRUE(sound && !sound->Empty());
  EXPECT_GT(sound->segments[0].Frames(), 4000u);
  EXPECT_LT(sound->segments[0].Frames(), 6000u);
}

}  // namespace
}  // namespace talpa::sound

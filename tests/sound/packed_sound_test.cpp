// Sounds decoded ahead for the page: what the native decoders and espeak-ng
// give comes back sample for sample, repeats stay shared, names tell files,
// voices and texts apart, and bad files are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/packed_sound.h"
#include "sound/sound_file.h"
#include "sound/speech.h"
#include "support/test_session.h"

namespace talpa::sound {
namespace {

void ExpectSameSound(const Sound& a, const Sound& b) {
  ASSERT_EQ(a.segments.size(), b.segments.size());
  EXPECT_EQ(a.loop_from, b.loop_from);
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    EXPECT_EQ(a.segments[i].rate_hz, b.segments[i].rate_hz) << i;
    EXPECT_EQ(a.segments[i].Frames(), b.segments[i].Frames()) << i;
    ASSERT_EQ(!a.segments[i].pcm, !b.segments[i].pcm) << i;
    if (a.segments[i].pcm) {
      EXPECT_EQ(*a.segments[i].pcm, *b.segments[i].pcm) << i;
    }
  }
}

TEST(PackedSound, SoundsComeBackSampleForSample) {
  auto opened = Speech::Open("");
  ASSERT_TRUE(opened) << opened.reason();
  const std::unique_ptr<Speech>& speech = *opened;
  auto block = std::make_shared<const std::vector<float>>(std::vector<float>{0.25f, -0.5f, 0.1f});
  Sound repeated;  // a block played twice around silence, then looped: floats kept as floats
  repeated.segments = {{8000, block, 0}, {8000, nullptr, 400}, {22050, block, 0}};
  repeated.loop_from = 1;
  const std::string chime = test::ReadFile(TALPA_SOURCE_DIR "/demo/CHIME.VOC");
  const auto decoded = LoadSound(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(chime.data()), chime.size()));
  ASSERT_TRUE(decoded);
  const struct {
    const char* what;
    Sound sound;
  } cases[] = {
      {"speech", speech->Say("One two three.")},
      {"the demo's chime, as the native decoders give it", *decoded},
      {"repeats, silence and a loop", repeated},
      {"nothing", Sound{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto back = DecodePackedSound(EncodePackedSound(c.sound));
    ASSERT_TRUE(back);
    ExpectSameSound(*back, c.sound);
  }
  // A repeated block is stored once and shared again.
  const auto back = DecodePackedSound(EncodePackedSound(repeated));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->segments[0].pcm, back->segments[2].pcm);
  EXPECT_LT(EncodePackedSound(repeated).size(), 100u);
}

TEST(PackedSound, BadFilesAreRefused) {
  Sound one;
  one.segments = {{11025, std::make_shared<const std::vector<float>>(std::vector<float>{0.5f}), 0}};
  const std::vector<uint8_t> good = EncodePackedSound(one);
  ASSERT_TRUE(DecodePackedSound(good));
  auto changed = [&](std::size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  auto cut = [&](std::size_t n) { return std::vector<uint8_t>(good.begin(), good.end() - n); };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Layout: magic 8, blocks 4, kind 1, frames 8, one s16 sample 2, segments 4,
  // rate 4 at 27, block 4 at 31, silence 8, loop 4.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"another magic", changed(7, '2')},
      {"an unknown kind of block", changed(12, 3)},
      {"more frames than bytes", changed(13, 2)},
      {"a rate below any sound", changed(28, 0)},
      {"a segment of a block that is not there", changed(31, 1)},
      {"a loop from past the end", changed(good.size() - 4, 1)},
      {"cut short", cut(1)},
      {"bytes after the end", longer},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodePackedSound(c.bytes)) << c.what;
}

TEST(PackedSound, NamesTellFilesVoicesAndTextsApart) {
  const std::vector<uint8_t> a = {1, 2, 3}, b = {1, 2, 4};
  EXPECT_EQ(DecodedSoundName(a), DecodedSoundName(a));
  EXPECT_NE(DecodedSoundName(a), DecodedSoundName(b));
  EXPECT_EQ(DecodedSoundName(a).size(), 20u);
  const std::string hello = SpokenSoundName("", "Hello.");
  EXPECT_EQ(hello, SpokenSoundName("", "Hello."));
  EXPECT_NE(hello, SpokenSoundName("", "Hello!"));
  EXPECT_NE(hello, SpokenSoundName("de", "Hello."));
  // The voice and the text are kept apart: "a" + "b" is not "ab" + "".
  EXPECT_NE(SpokenSoundName("a", "b"), SpokenSoundName("ab", ""));
}

}  // namespace
}  // namespace talpa::sound

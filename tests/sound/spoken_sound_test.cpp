// Speech spoken ahead for the page: the samples come back as espeak-ng gave
// them, names tell voices and texts apart, and bad files are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/speech.h"
#include "sound/spoken_sound.h"

namespace talpa::sound {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// Each ASSERT comes before the code that depends on it: without a synthesiser there is nothing to
// say, and segments[0] may only be read once the count is known to be one.
TEST(SpokenSound, TheSynthesisersSamplesComeBackExactly) {
  std::string error;
  auto speech = Speech::Open("", &error);
  ASSERT_TRUE(speech) << error;
  const Sound said = speech->Say("One two three.");
  ASSERT_EQ(said.segments.size(), 1u);
  const auto back = DecodeSpokenSound(EncodeSpokenSound(said));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->segments.size(), 1u);
  EXPECT_EQ(back->segments[0].rate_hz, said.segments[0].rate_hz);
  // The dereference compares the samples, not the pointers to them. Equality is exact on floats,
  // so a rounding loss in either direction fails here.
  EXPECT_EQ(*back->segments[0].pcm, *said.segments[0].pcm);
}

TEST(SpokenSound, FilesThatAreNotSpokenSoundsAreRefused) {
  const std::string header("TALPASP1", 8);
  // The magic is followed by the rate in four bytes, lowest first, then 16-bit samples:
  // \x22\x56\0\0 is 0x5622, or 22050 Hz, and \0\x40 is 0x4000, which gives 16384 / 32768 = 0.5.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    std::size_t frames;
  } cases[] = {
      {"nothing", {}, false, 0},
      {"another magic", Bytes("TALPASP2\x22\x56\0\0\1\0"), false, 0},
      {"no rate", Bytes(header + std::string("\x22\x56", 2)), false, 0},
      {"silence", Bytes(header + std::string("\x22\x56\0\0", 4)), true, 0},
      {"a rate below any sound", Bytes(header + std::string("\x10\0\0\0\1\0", 6)), false, 0},
      {"one sample and half of one", Bytes(header + std::string("\x22\x56\0\0\0\x40\1", 7)), true,
       1},
  };
  for (const auto& c : cases) {
    const auto s = DecodeSpokenSound(c.bytes);
    EXPECT_EQ(s.has_value(), c.ok) << c.what;
    // Silence is accepted with no frames, so it skips these checks. In the last row the odd
    // seventh byte must not count as a frame.
    if (s && c.frames) {
      ASSERT_EQ(s->segments.size(), 1u) << c.what;
      EXPECT_EQ(s->segments[0].Frames(), c.frames) << c.what;
      EXPECT_EQ((*s->segments[0].pcm)[0], 0.5f) << c.what;
    }
  }
}

TEST(SpokenSound, NamesTellVoicesAndTextsApart) {
  const std::string a = SpokenSoundName("", "Hello.");
  EXPECT_EQ(a, SpokenSoundName("", "Hello."));
  EXPECT_EQ(a.size(), 20u);
  EXPECT_NE(a, SpokenSoundName("", "Hello!"));
  EXPECT_NE(a, SpokenSoundName("de", "Hello."));
  // The voice and the text are kept apart: "a" + "b" is not "ab" + "".
  EXPECT_NE(SpokenSoundName("a", "b"), SpokenSoundName("ab", ""));
}

}  // namespace
}  // namespace talpa::sound

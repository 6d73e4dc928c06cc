// Speech through espeak-ng into a sound.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/speech.h"

namespace talpa::sound {
namespace {

// Speech is checked by bounds, not exact samples: a sentence must last one to four seconds, and a
// shorter text less. The other tests cover choosing a voice and converting DOS text.
TEST(Speech, ASentenceIsSpokenForAPlausibleTime) {
  auto opened = Speech::Open("");
  ASSERT_TRUE(opened) << opened.reason();
  const std::unique_ptr<Speech>& speech = *opened;
  const Sound s = speech->Say("Hello there, this is a test.");
  ASSERT_EQ(s.segments.size(), 1u);
  EXPECT_GT(s.DurationMs(), 1000.0);
  EXPECT_LT(s.DurationMs(), 4000.0);
  double energy = 0.0;
  for (float v : *s.segments[0].pcm) energy += v * v;
  // The root mean square of the samples must exceed 0.01, so silence of the right length fails.
  EXPECT_GT(std::sqrt(energy / s.segments[0].Frames()), 0.01);
  EXPECT_TRUE(speech->Say("").Empty());
  EXPECT_LT(speech->Say("Hi.").DurationMs(), s.DurationMs()) << "length follows the text";
}

TEST(Speech, AnUnknownVoiceIsAnError) {
  const auto unknown = Speech::Open("no-such-voice-xx");
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.reason().find("no-such-voice-xx"), std::string::npos);
  const auto german = Speech::Open("de");
  EXPECT_TRUE(german) << german.reason();
}

TEST(Speech, DosTextBecomesUtf8) {
  EXPECT_EQ(Cp437ToUtf8("Caf\x82"), "Caf\xC3\xA9");
  // The tab and the 7F byte each become one space.
  EXPECT_EQ(Cp437ToUtf8("a\tb\x7F"), "a b ");
  EXPECT_EQ(Cp437ToUtf8("\xE1\xFF"), "\xC3\x9F\xC2\xA0");
}

}  // namespace
}  // namespace talpa::sound

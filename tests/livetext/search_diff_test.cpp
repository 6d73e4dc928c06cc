// The viewer's search steps over lines that cannot hold the phrase in a plain
// file; a scrambled file is still read line by line. On random texts both
// show the same hits in the same places.

#include <random>

#include "livetext/scramble.h"
#include "livetext_fixture.h"

namespace talpa::lttest {
namespace {

std::string RandomText(std::mt19937& rng) {
  const std::string alphabet = "abAB  xyzXYZ.,";
  const std::size_t size = 2000 + rng() % 40000;  // several refills of the window
  std::string text;
  const bool crlf = rng() % 2;
  while (text.size() < size) {
    const std::size_t line = rng() % 4 == 0 ? rng() % 400 : rng() % 60;
    for (std::size_t i = 0; i < line; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
    text += crlf ? "\r\n" : "\n";
    if (rng() % 10 == 0) text += "\n";
  }
  return text;
}

TEST_F(LiveTextTest, SearchAgreesForPlainAndScrambledFiles) {
  std::mt19937 rng(22);
  int hits = 0;
  for (int i = 0; i < 60; ++i) {
    const std::string text = RandomText(rng);
    const auto scrambled = ScrambleText(text);
    ASSERT_TRUE(scrambled);
    test::WriteFile("PLAIN.TXT", text);
    test::WriteFile("SCRAM.TXT", *scrambled);
    // A phrase from the text in another case, or one that is rare in it.
    std::string phrase;
    if (rng() % 4) {
      const std::size_t at = rng() % (text.size() - 8);
      phrase = text.substr(at, 2 + rng() % 5);
      if (phrase.find('\n') != std::string::npos || phrase.find('\r') != std::string::npos)
        phrase = "zzy";
    } else {
      phrase = "xYzZa";
    }
    std::string keys;
    for (int k = 0; k < 4; ++k)
      keys += "<snap " + dir_ + "/%s" + std::to_string(k) + ".png><Enter>";
    keys += "<snap " + dir_ + "/%send.png><Esc>";
    for (const char* name : {"PLAIN", "SCRAM"}) {
      std::string these = keys;
      for (std::size_t p; (p = these.find("%s")) != std::string::npos;) these.replace(p, 2, name);
      auto s = NewSession(these);
      RunTv(*s, std::string(name) + ".TXT", 0, phrase);
    }
    for (const std::string shot : {"0", "1", "2", "3", "end"}) {
      const std::string a = dir_ + "/PLAIN" + shot + ".png";
      const std::string b = dir_ + "/SCRAM" + shot + ".png";
      ASSERT_EQ(std::filesystem::exists(a), std::filesystem::exists(b)) << i << " " << shot;
      if (!std::filesystem::exists(a)) continue;
      ASSERT_EQ(Window(ReadPngPixels(a)), Window(ReadPngPixels(b)))
          << "case " << i << ", snapshot " << shot << ", phrase '" << phrase << "'";
      hits += shot == "0";
      std::filesystem::remove(a);
      std::filesystem::remove(b);
    }
  }
  EXPECT_GT(hits, 20);
}

}  // namespace
}  // namespace talpa::lttest

// The single-pass search of Live Text files against the block-by-block
// reading it replaced and against the plain line-by-line reading, on random
// files, lines and phrases: same answer on every input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "find/line_by_line.h"
#include "find/reference_scan.h"
#include "navigation/find.h"
#include "navigation/line_phrase_search.h"
#include "support/test_session.h"

namespace talpa {
namespace {

// Bytes that look alike to a careless fold: the neighbours of the letters
// (@ [ ` {), high bytes whose low bits are letters, CR, LF, NUL.
constexpr char kAlphabet[] = "aAbBzZqQ  @[`{\r\n\0\xc1\xe1\xdaxX.1#";

struct RandomCase {
  std::string text;
  std::string phrase;
};

RandomCase MakeCase(std::mt19937& rng, std::size_t max_bytes) {
  RandomCase c;
  // A small alphabet per case, so that near misses and hits are common.
  const std::size_t alphabet_size = 2 + rng() % (sizeof kAlphabet - 2);
  std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  std::shuffle(alphabet.begin(), alphabet.end(), rng);
  alphabet.resize(alphabet_size);
  const std::size_t size = rng() % 2 ? rng() % 400 : rng() % max_bytes;
  // Lines around the 100-character limit, short lines, or very long ones.
  const int line_kind = static_cast<int>(rng() % 3);
  // Unix, DOS and CR-only files; a DOS file's lone LFs are dropped.
  static constexpr const char* kEnds[] = {"\n", "\r\n", "\r", "\r\n\n"};
  const std::string eol = kEnds[rng() % 4];
  std::size_t line_left = 0;
  while (c.text.size() < size) {
    if (line_left == 0) {
      if (!c.text.empty()) c.text += eol;
      line_left = line_kind == 0 ? 80 + rng() % 40 : line_kind == 1 ? rng() % 20 : rng() % 3000;
      continue;
    }
    c.text.push_back(alphabet[rng() % alphabet.size()]);
    --line_left;
  }
  // The phrase: taken from the text (upper-cased), or made up, now and then
  // with an LF or a lower-case letter in it (found nowhere then).
  const std::size_t length = 1 + rng() % (rng() % 4 ? 6 : 25);
  if (c.text.size() > length && rng() % 3) {
    const std::size_t at = rng() % (c.text.size() - length);
    c.phrase = c.text.substr(at, length);
  } else {
    for (std::size_t i = 0; i < length; ++i) c.phrase.push_back(alphabet[rng() % alphabet.size()]);
  }
  for (char& ch : c.phrase) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  if (rng() % 40 == 0) c.phrase[rng() % c.phrase.size()] = 'q';
  return c;
}

// Feeds the text in pieces of random sizes, to move the piece boundaries
// about every line and match.
bool SearchInRandomPieces(LinePhraseSearch& search, const std::string& text, std::mt19937& rng) {
  search.Restart();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t room = search.Space().size();
    const std::size_t n = std::min({text.size() - pos, room, std::size_t{1} + rng() % 700});
    std::memcpy(search.Space().data(), text.data() + pos, n);
    pos += n;
    if (search.Searched(n)) return true;
  }
  return false;
}

TEST(LinePhraseSearch, AgreesWithTheOldReadingOnRandomFiles) {
  std::mt19937 rng(19);
  const std::string dir = test::MakeTempDir("scanrandom");
  const std::string path = dir + "/story.txt";
  int hits = 0;
  constexpr int kCases = 1500;
  for (int i = 0; i < kCases; ++i) {
    // Now and then a file larger than a piece of the search.
    const std::size_t max_bytes = i % 100 == 0 ? 700000 : 30000;
    const RandomCase c = MakeCase(rng, max_bytes);
    test::WriteFile(path, c.text);
    const bool want = test::LineByLineHolds(c.text, c.phrase);
    // The old reading let a phrase with an LF match across lines; a typed
    // phrase never holds one.
    if (c.phrase.find('\n') == std::string::npos) {
      ASSERT_EQ(test::ReferenceScanLiveTextFile(path, c.phrase), want)
          << "the references disagree, case " << i;
    }
    hits += want;
    ASSERT_EQ(ScanLiveTextFile(path, c.phrase), want)
        << "case " << i << ", " << c.text.size() << " bytes, phrase of " << c.phrase.size();
    LinePhraseSearch search(c.phrase);
    ASSERT_EQ(SearchInRandomPieces(search, c.text, rng), want) << "pieces, case " << i;
  }
  // Both answers are common, so that neither is right by chance.
  EXPECT_GT(hits, kCases / 5);
  EXPECT_LT(hits, kCases * 4 / 5);
}

// A phrase of one byte (no letter) is looked for with memchr, and a DOS
// file's pieces that do not hold it keep their LFs: the columns before a hit
// must still count without them, however the pieces fall.
TEST(LinePhraseSearch, OneByteInDosFilesWithStrayLfs) {
  std::mt19937 rng(31);
  int hits = 0;
  constexpr int kCases = 2000;
  for (int i = 0; i < kCases; ++i) {
    // Lines of 80 to 140 characters, LFs strewn among them and now and then
    // a long run of them: the LFs carried between pieces decide the column.
    std::string text = "x\r\n";
    const std::size_t size = 50 + rng() % 3000;
    std::size_t left = 0;
    while (text.size() < size) {
      if (left == 0) {
        text += rng() % 2 ? "\r\n" : "\r";
        left = 80 + rng() % 60;
      }
      const std::size_t r = rng() % 1000;
      if (r < 5) {
        text.append(1 + rng() % 300, '\n');
      } else if (r < 200) {
        text += '\n';
      } else {
        text += r < 203 ? '#' : "ab "[r % 3];
        --left;
      }
    }
    const bool want = test::LineByLineHolds(text, "#");
    hits += want;
    LinePhraseSearch search("#");
    ASSERT_EQ(SearchInRandomPieces(search, text, rng), want) << "case " << i;
    const std::size_t part = 1 + rng() % 200;
    bool found = false;
    for (std::size_t begin = 0; begin < text.size() && !found; begin += part)
      found = search.SearchTextPart(text, begin, begin + part);
    ASSERT_EQ(found, want) << "parts of " << part << ", case " << i;
  }
  EXPECT_GT(hits, kCases / 5);
  EXPECT_LT(hits, kCases * 4 / 5);
}

TEST(LinePhraseSearch, LongLinesAcrossPieces) {
  // A line longer than a whole piece, the phrase before and after its 100th
  // character, and lines that begin in the bytes carried between pieces.
  const std::size_t piece = LinePhraseSearch::kPieceBytes;
  const struct {
    const char* name;
    std::string text;
    bool found;
  } cases[] = {
      {"deep in a line longer than a piece", std::string(piece + 500, 'x') + "TAIL\n", false},
      {"after that line", std::string(piece + 500, 'x') + "\ntail\n", true},
      {"line starts just before a piece ends",
       std::string(piece - 3, 'x') + "\n" + std::string(95, 'y') + "tail\n", true},
      {"one character too far after the boundary",
       std::string(piece - 3, 'x') + "\n" + std::string(97, 'y') + "tail\n", false},
      {"phrase cut by the boundary", std::string(piece - 2, 'x') + "\ntail", true},
      {"the first line of the text", std::string(96, 'y') + "TaiL" + std::string(piece, 'z'), true},
      {"the first line, one too far", std::string(97, 'y') + "tail" + std::string(piece, 'z'),
       false},
  };
  for (const auto& c : cases) {
    LinePhraseSearch search("TAIL");
    EXPECT_EQ(search.SearchText(c.text), c.found) << c.name;
    EXPECT_EQ(test::LineByLineHolds(c.text, "TAIL"), c.found) << c.name << " (reference)";
  }
}

TEST(LinePhraseSearch, PhrasesThatCannotBeFound) {
  const struct {
    std::string phrase;
    bool possible;
  } cases[] = {{"", false},      {"A\nB", false},
               {"lower", false}, {std::string(101, 'A'), false},
               {"A", true},      {"\r", false},  // a CR is never part of a line
               {"A\rB", false},  {std::string(100, 'A'), true},
               {"\xe1", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(LinePhraseSearch(c.phrase).Possible(), c.possible) << c.phrase.size();
  }
  EXPECT_TRUE(LinePhraseSearch(std::string(100, 'A')).SearchText(std::string(100, 'a')));
  EXPECT_FALSE(LinePhraseSearch("lower").SearchText("lower"));
}

}  // namespace
}  // namespace talpa

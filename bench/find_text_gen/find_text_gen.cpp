// Writes English-like text for the Find benchmark: words drawn by a Zipf law
// (the most common English words first, then a dictionary's words in a fixed
// shuffled order), sentences with capitals, commas, full stops and now and
// then a number, lines ended by CR LF.
//   find_text_gen OUT_FILE BYTES short|long SEED [WORDS_FILE [PHRASE]]
// short: lines wrapped near 72 characters; long: a paragraph a line. PHRASE
// is written once at the start of a line 95% of the way through.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Ordinary English by frequency, most common first.
const char* const kCommonWords[] = {
    "the",    "of",   "and",   "to",    "a",     "in",     "is",    "you",   "that",    "it",
    "he",     "was",  "for",   "on",    "are",   "as",     "with",  "his",   "they",    "i",
    "at",     "be",   "this",  "have",  "from",  "or",     "one",   "had",   "by",      "word",
    "but",    "not",  "what",  "all",   "were",  "we",     "when",  "your",  "can",     "said",
    "there",  "use",  "an",    "each",  "which", "she",    "do",    "how",   "their",   "if",
    "will",   "up",   "other", "about", "out",   "many",   "then",  "them",  "these",   "so",
    "some",   "her",  "would", "make",  "like",  "him",    "into",  "time",  "has",     "look",
    "two",    "more", "write", "go",    "see",   "number", "no",    "way",   "could",   "people",
    "my",     "than", "first", "water", "been",  "call",   "who",   "oil",   "its",     "now",
    "find",   "long", "down",  "day",   "did",   "get",    "come",  "made",  "may",     "part",
    "over",   "new",  "sound", "take",  "only",  "little", "work",  "know",  "place",   "year",
    "live",   "me",   "back",  "give",  "most",  "very",   "after", "thing", "our",     "just",
    "name",   "good", "man",   "think", "say",   "great",  "where", "help",  "through", "much",
    "before", "line", "right", "too",   "mean",  "old",    "any",   "same",  "tell",    "boy",
    "follow", "came", "want",  "show",  "also",  "around", "form",  "three", "small",
};

std::vector<std::string> Vocabulary(const char* words_file, std::mt19937_64& rng) {
  std::vector<std::string> words(std::begin(kCommonWords), std::end(kCommonWords));
  std::vector<std::string> more;
  if (words_file) {
    std::ifstream in(words_file);
    std::string w;
    while (std::getline(in, w)) {
      if (w.empty() ||
          !std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        continue;
      more.push_back(w);
    }
  }
  if (more.empty()) {
    // No dictionary: made-up words of ordinary letters.
    const std::string letters = "etaoinshrdlcumwfgypbvkjxqz";
    for (int i = 0; i < 20000; ++i) {
      std::string w;
      const int n = 2 + static_cast<int>(rng() % 9);
      for (int k = 0; k < n; ++k) w += letters[std::min<std::size_t>(rng() % 26, rng() % 26)];
      more.push_back(w);
    }
  }
  std::shuffle(more.begin(), more.end(), rng);
  // Shorter words are the commoner ones.
  std::stable_sort(more.begin(), more.end(), [](const std::string& a, const std::string& b) {
    return a.size() / 3 < b.size() / 3;
  });
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: find_text_gen OUT_FILE BYTES short|long SEED [WORDS_FILE [PHRASE]]\n");
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[2], nullptr, 10);
  const bool long_lines = std::string(argv[3]) == "long";
  std::mt19937_64 rng(std::strtoull(argv[4], nullptr, 10));
  std::mt19937_64 vocabulary_rng(12345);  // the same vocabulary in every file
  const std::vector<std::string> words =
      Vocabulary(argc > 5 && argv[5][0] ? argv[5] : nullptr, vocabulary_rng);
  // Zipf-Mandelbrot weights, drawn through the cumulative sums.
  std::vector<double> cumulative(words.size());
  double sum = 0;
  for (std::size_t r = 0; r < words.size(); ++r) {
    sum += 1.0 / std::pow(static_cast<double>(r) + 2.7, 1.07);
    cumulative[r] = sum;
  }
  std::uniform_real_distribution<double> uniform(0.0, sum);
  auto word = [&]() -> const std::string& {
    const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), uniform(rng));
    return words[static_cast<std::size_t>(std::min<std::ptrdiff_t>(
        it - cumulative.begin(), static_cast<std::ptrdiff_t>(words.size()) - 1))];
  };

  std::string out;
  out.reserve(bytes + 8192);
  std::string line;
  std::size_t wrap = long_lines ? 300 + rng() % 4000 : 60 + rng() % 20;
  bool sentence_start = true;
  int sentence_left = 5 + static_cast<int>(rng() % 20);
  auto end_line = [&] {
    out += line;
    out += "\r\n";
    line.clear();
    wrap = long_lines ? 300 + rng() % 4000 : 60 + rng() % 20;
  };
  while (out.size() < bytes) {
    std::string w = word();
    if (rng() % 400 == 0) w = std::to_string(rng() % (rng() % 2 ? 100 : 3000));
    if (sentence_start) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    sentence_start = false;
    if (--sentence_left == 0) {
      w += rng() % 12 == 0 ? "?" : ".";
      sentence_start = true;
      sentence_left = 5 + static_cast<int>(rng() % 20);
    } else if (rng() % 14 == 0) {
      w += ",";
    }
    if (!line.empty()) line += ' ';
    line += w;
    if (line.size() >= wrap) end_line();
    // Now and then a paragraph ends with an empty line.
    if (sentence_start && line.empty() && rng() % 6 == 0) out += "\r\n";
  }
  if (!line.empty()) end_line();
  out.resize(bytes);
  if (argc > 6) {
    const std::string phrase = argv[6];
    const std::size_t line = out.find('\n', bytes / 20 * 19);
    if (line != std::string::npos && line + 1 + phrase.size() < out.size())
      out.replace(line + 1, phrase.size(), phrase);
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "find_text_gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

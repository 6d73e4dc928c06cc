// Writes text for the Find benchmark that owes nothing to TALPA or to the
// phrases it looks for: a seeded vocabulary of made-up words (a few with
// accented letters in UTF-8) drawn by a Zipf law, sentences with capitals,
// names and shouted words, UTF-8 punctuation (curly quotes, dashes, ellipses,
// guillemets, bullets), numbers, headings of several styles, tab-indented
// lists and tab-separated tables. The bytes # @ | ^ ~ never appear, so that
// phrases made of them are found nowhere but where they are planted.
//   find_text_gen OUT_FILE BYTES short|long SEED [crlf|lf [PHRASE]]
// short: lines wrapped at 60 to 80 characters; long: a paragraph a line.
// Lines end in CR LF (default) or LF. PHRASE is written once at the start of
// a line 95% of the way through.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Rng = std::mt19937_64;

// Gives a number from 0 to n - 1 by remainder, so n must not be 0. Each call takes one value from
// the engine, so adding, dropping or moving a call changes all the text drawn after it.
std::size_t Below(Rng& rng, std::size_t n) {
  return static_cast<std::size_t>(rng() % n);
}

// Words of two to four syllables; one in 30 takes an accented letter.
std::vector<std::string> Vocabulary(Rng& rng) {
  static const char* const kOnsets[] = {"",   "b",  "c",  "d",  "f",  "g",  "h",  "j",  "k",
                                        "l",  "m",  "n",  "p",  "qu", "r",  "s",  "t",  "v",
                                        "w",  "y",  "z",  "br", "ch", "cl", "dr", "fl", "gr",
                                        "pl", "pr", "sh", "sk", "st", "th", "tr", "wh", "x"};
  static const char* const kVowels[] = {"a", "e", "i", "o", "u", "y", "ea", "ou", "ai", "io"};
  static const char* const kCodas[] = {"", "", "", "n", "r", "s", "t", "l", "m", "ck", "nd", "st"};
  static const char* const kAccents[] = {"\xc3\xa9", "\xc3\xa8", "\xc3\xbc", "\xc3\xb1",
                                         "\xc3\xa7", "\xc3\xb8", "\xc3\xa5", "\xc3\xb6"};
  std::vector<std::string> words = {
      "the",  "of",    "and", "to", "a",    "in",    "is",    "it",   "that", "was",
      "for",  "on",    "are", "as", "with", "his",   "they",  "at",   "be",   "this",
      "from", "or",    "had", "by", "but",  "not",   "what",  "all",  "were", "when",
      "we",   "there", "can", "an", "your", "which", "their", "said", "if",   "do"};
  // The 40 real words hold the first ranks. The sort below starts after them, so they stay the
  // likeliest words for Word().
  const std::size_t common = words.size();
  while (words.size() < 40000) {
    std::string w;
    // One to three syllables, and one time in four another on top: one to four in all.
    const std::size_t syllables = 1 + Below(rng, 3) + (Below(rng, 4) == 0);
    for (std::size_t s = 0; s < syllables; ++s) {
      w += kOnsets[Below(rng, std::size(kOnsets))];
      w += Below(rng, 30) == 0 ? kAccents[Below(rng, std::size(kAccents))]
                               : kVowels[Below(rng, std::size(kVowels))];
      w += kCodas[Below(rng, std::size(kCodas))];
    }
    // The size is in bytes, so an accented letter counts as two. Repeats are not looked for: a
    // word made twice simply holds two ranks.
    if (w.size() >= 3) words.push_back(w);
  }
  // Shorter words are the commoner ones.
  std::stable_sort(
      words.begin() + static_cast<std::ptrdiff_t>(common), words.end(),
      [](const std::string& a, const std::string& b) { return a.size() / 3 < b.size() / 3; });
  return words;
}

// Changes an ASCII first letter only. A word that begins with an accented letter comes back as it
// was, since its first byte lies outside a to z. The parameter is a copy, so the vocabulary keeps
// its lower-case word.
std::string Capitalised(std::string w) {
  if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 32);
  return w;
}

// The bytes of accented letters are passed over, which keeps the UTF-8 valid but leaves those
// letters small among the capitals.
std::string Shouted(std::string w) {
  for (char& c : w) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return w;
}

// Holds for 0 to 199, as there is at most one C: 149 gives C, XL and IX, so CXLIX. Zero gives an
// empty string.
std::string Roman(std::size_t n) {
  static const char* const kOnes[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  static const char* const kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  return std::string(n >= 100 ? "C" : "") + kTens[n / 10 % 10] + kOnes[n % 10];
}

class Writer {
 public:
  // The vocabulary is drawn here, from the engine as the caller seeded it. Only a reference to the
  // engine is kept, so a later reseeding governs the text but not the words.
  Writer(Rng& rng, bool long_lines, std::string eol)
      : rng_(rng), long_lines_(long_lines), eol_(std::move(eol)), words_(Vocabulary(rng)) {
    double sum = 0;
    cumulative_.reserve(words_.size());
    for (std::size_t r = 0; r < words_.size(); ++r) {
      // The weight of rank r is 1 / (r + 2.7)^1.07, about 0.346 for "the" and 0.247 for "of",
      // which makes the running sums 0.346 and 0.592. They need no scaling to 1 because uniform_
      // draws up to the final sum.
      sum += 1.0 / std::pow(static_cast<double>(r) + 2.7, 1.07);
      cumulative_.push_back(sum);
    }
    uniform_ = std::uniform_real_distribution<double>(0.0, sum);
  }

  void Write(std::string& out, std::size_t bytes) {
    std::size_t paragraph = 0;
    // The size is tested only between blocks, so the last one usually runs past the limit and the
    // caller has to cut it.
    while (out.size() < bytes) {
      // The divisor, 20 to 59, is drawn afresh for each block. Block 0 always gets a heading,
      // blocks 1 to 19 never do, and later ones get one whenever the divisor happens to fit.
      if (paragraph % (20 + Below(rng_, 40)) == 0) Heading(out);
      const std::size_t kind = Below(rng_, 20);
      if (kind == 0) {
        List(out);
      } else if (kind == 1) {
        Table(out);
      } else {
        Paragraph(out);
      }
      out += eol_;  // an empty line between blocks
      ++paragraph;
    }
  }

 private:
  const std::string& Word() {
    // Finds the first running sum not below the draw: 0.5 is above 0.346 but not above 0.592, so
    // it picks index 1, "of". The min keeps the index inside the list whatever rounding does.
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), uniform_(rng_));
    return words_[std::min<std::size_t>(static_cast<std::size_t>(it - cumulative_.begin()),
                                        words_.size() - 1)];
  }

  std::string Number() {
    switch (Below(rng_, 5)) {
      case 0:
        return std::to_string(1500 + Below(rng_, 530));  // a year
      case 1:
        return std::to_string(Below(rng_, 100)) + "." + std::to_string(Below(rng_, 100));
      case 2:
        // The second part runs from 100 to 999, so it has three digits without padding: 1,100 up
        // to 9,999.
        return std::to_string(1 + Below(rng_, 9)) + "," + std::to_string(100 + Below(rng_, 900));
      case 3:
        return std::to_string(Below(rng_, 101)) + "%";
      default:
        return std::to_string(Below(rng_, 60));
    }
  }

  std::string Sentence() {
    static const char* const kEnds[] = {".", ".", ".", ".", "!", "?", "\xe2\x80\xa6"};
    static const char* const kInside[] = {
        ",", ",", ",", ";", ":", " \xe2\x80\x94", " \xe2\x80\x93"};
    std::string s;
    const std::size_t n = 4 + Below(rng_, 22);
    bool quoted = false;
    for (std::size_t i = 0; i < n; ++i) {
      std::string w = Below(rng_, 60) == 0 ? Number() : Word();
      // One draw settles the word's whole style: below 6 a capital, 6 shouted, 7 an opening quote,
      // 8 brackets. Inside a quotation anything below 20 closes it, so it ends at each later word
      // with a chance of one in five.
      const std::size_t style = Below(rng_, 100);
      // Case is changed before quotes or brackets go on, because Capitalised looks at the first
      // byte only.
      if (i == 0 || style < 6) w = Capitalised(w);  // the sentence's start, names
      if (style == 6) w = Shouted(w);
      if (style == 7 && !quoted) {
        w = (Below(rng_, 3) ? "\xe2\x80\x9c" : Below(rng_, 2) ? "\xc2\xab" : "\xe2\x80\x98") + w;
        quoted = true;
      } else if (quoted && style < 20) {
        w += Below(rng_, 2) ? "\xe2\x80\x9d" : "\xe2\x80\x99";
        quoted = false;
      }
      if (style == 8) w = "(" + w + ")";
      // The last word takes no inner mark, as the sentence's end mark follows it directly.
      if (i + 1 < n && Below(rng_, 12) == 0) w += kInside[Below(rng_, std::size(kInside))];
      if (!s.empty()) s += ' ';
      s += w;
    }
    if (quoted) s += "\xc2\xbb";
    return s + kEnds[Below(rng_, std::size(kEnds))];
  }

  // Lines of words, wrapped (short) or one to a paragraph (long).
  void Lines(std::string& out, const std::string& text, const std::string& indent) {
    if (long_lines_) {
      out += indent + text + eol_;
      return;
    }
    // The width is 60 to 80 bytes, not counting the indent; accented letters and curly quotes take
    // more than one byte each.
    const std::size_t wrap = 60 + Below(rng_, 21);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = std::min(text.size(), start + wrap);
      if (end < text.size()) {
        // The search includes the byte at end, so a line that fits exactly is kept whole.
        // Requiring a blank after start makes every pass move on; without one the text is cut at
        // the full width.
        const std::size_t blank = text.rfind(' ', end);
        if (blank != std::string::npos && blank > start) end = blank;
      }
      out += indent;
      out.append(text, start, end - start);
      out += eol_;
      // Skips the blank the line was broken at. With a blank at 57, the line holds bytes 0 to 56
      // and the next starts at 58.
      start = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
  }

  void Paragraph(std::string& out) {
    std::string text;
    const std::size_t n = long_lines_ ? 3 + Below(rng_, 30) : 1 + Below(rng_, 8);
    for (std::size_t i = 0; i < n; ++i) text += (text.empty() ? "" : " ") + Sentence();
    Lines(out, text, Below(rng_, 5) == 0 ? "\t" : "");
  }

  void Heading(std::string& out) {
    ++chapter_;
    std::string title = Capitalised(Word());
    for (std::size_t i = Below(rng_, 4); i > 0; --i) title += " " + Capitalised(Word());
    switch (Below(rng_, 4)) {
      case 0:
        // The remainder keeps the number within Roman's range. chapter_ itself runs on through all
        // the heading styles.
        out += "CHAPTER " + Roman(chapter_ % 200) + eol_ + Shouted(title) + eol_;
        break;
      case 1:
        out += "Part " + std::to_string(chapter_) + ": " + title + eol_;
        break;
      case 2:
        // The underline has one sign per byte of the title, so accented letters make it longer
        // than the title looks.
        out += title + eol_ + std::string(title.size(), '=') + eol_;
        break;
      default:
        out += "\xc2\xa7 " + std::to_string(chapter_) + "\t" + title + eol_;
        break;
    }
    out += eol_;
  }

  void List(std::string& out) {
    for (std::size_t i = 1 + Below(rng_, 6); i > 0; --i) {
      const char* bullet = Below(rng_, 2) ? "\xe2\x80\xa2 " : "\xc2\xb7 ";
      Lines(out, bullet + Sentence(), "\t");
    }
  }

  void Table(std::string& out) {
    // Drawn once per table, so that all its rows have the same number of cells. Rows bypass Lines,
    // since wrapping would split them.
    const std::size_t columns = 2 + Below(rng_, 4);
    for (std::size_t r = 2 + Below(rng_, 8); r > 0; --r) {
      std::string row;
      for (std::size_t c = 0; c < columns; ++c) {
        if (c > 0) row += '\t';
        row += c == 0 ? Capitalised(Word()) : Below(rng_, 2) ? Number() : Word();
      }
      out += row + eol_;
    }
  }

  Rng& rng_;
  const bool long_lines_;
  const std::string eol_;
  std::vector<std::string> words_;
  // Runs parallel to words_: entry r is the summed weight of words 0 to r.
  std::vector<double> cumulative_;
  std::uniform_real_distribution<double> uniform_;
  std::size_t chapter_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: find_text_gen OUT_FILE BYTES short|long SEED [crlf|lf [PHRASE]]\n");
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[2], nullptr, 10);
  const bool long_lines = std::string(argv[3]) == "long";
  const bool lf = argc > 5 && std::string(argv[5]) == "lf";
  // The vocabulary is the same in every file of a seed's set: seed it alone.
  Rng vocabulary_rng(20270104);
  Writer writer(vocabulary_rng, long_lines, lf ? "\n" : "\r\n");
  // This has to stand between building the writer and Write: the words are drawn by now, and SEED
  // decides everything from here on.
  vocabulary_rng.seed(std::strtoull(argv[4], nullptr, 10));
  std::string out;
  out.reserve(bytes + 65536);
  writer.Write(out, bytes);
  // Cuts the overshoot to the exact size, so the file may end in the middle of a line.
  out.resize(bytes);
  if (argc > 6 && argv[6][0]) {
    const std::string phrase = argv[6];
    // Dividing first avoids overflow for huge sizes: 1,000,000 bytes give 950,000. The phrase goes
    // after the first line end from there on.
    const std::size_t line = out.find('\n', bytes / 20 * 19);
    // Overwrites as many bytes as the phrase has, so the size stays the same. If no line end
    // follows or the phrase does not fit, the file is written without it.
    if (line != std::string::npos && line + 1 + phrase.size() < out.size())
      out.replace(line + 1, phrase.size(), phrase);
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  // The close is tested too, because buffered bytes may fail to reach the disk only then. Binary
  // mode keeps the chosen line ends as they are.
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "find_text_gen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Find's single-pass search of a Live Text file against the plain reading of
// its lines, on arbitrary bytes: the first byte gives the phrase length (up
// to 30), the phrase follows (upper-cased), the rest is the text, fed in
// pieces whose sizes come from the text itself, and in parts searched one by
// one. Any disagreement aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "find/line_by_line.h"
#include "navigation/line_phrase_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::size_t length = std::min<std::size_t>(data[0] % 31, size - 1);
  std::string phrase(reinterpret_cast<const char*>(data + 1), length);
  for (char& c : phrase) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  const std::string text(reinterpret_cast<const char*>(data + 1 + length), size - 1 - length);
  const bool want = talpa::test::LineByLineHolds(text, phrase);
  talpa::LinePhraseSearch search(phrase);
  if (search.SearchText(text) != want) std::abort();
  // Pieces of 1 to 256 bytes, sized by the text's own bytes.
  search.Restart();
  bool found = false;
  for (std::size_t pos = 0; pos < text.size() && !found;) {
    const std::size_t n =
        std::min<std::size_t>(text.size() - pos, 1 + static_cast<uint8_t>(text[pos]));
    std::memcpy(search.Space().data(), text.data() + pos, n);
    pos += n;
    found = search.Searched(n);
  }
  if (found != want) std::abort();
  // Runs searched where they lie, each a copy of its own (nothing before it
  // may be read), some in two calls that follow each other, some copied
  // through the pieces instead.
  search.Restart();
  found = false;
  for (std::size_t pos = 0; pos < text.size() && !found;) {
    const auto sizer = static_cast<uint8_t>(text[pos]);
    const std::size_t n = std::min<std::size_t>(text.size() - pos, 1 + 3 * sizer);
    const std::vector<uint8_t> run(text.begin() + static_cast<std::ptrdiff_t>(pos),
                                   text.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    if (sizer % 3 == 2) {
      std::memcpy(search.Space().data(), run.data(), n);
      found = search.Searched(n);
      continue;
    }
    const std::size_t first = sizer % 3 == 1 ? n / 2 : n;
    found = search.SearchedAt(run.data(), first, false) ||
            (first < n && search.SearchedAt(run.data() + first, n - first, true));
  }
  if (found != want) std::abort();
  // Parts of one size, each searched on its own, as threads share a file.
  if (!text.empty()) {
    const std::size_t part = 1 + static_cast<uint8_t>(text.back());
    found = false;
    for (std::size_t begin = 0; begin < text.size() && !found; begin += part)
      found = search.SearchTextPart(text, begin, begin + part);
    if (found != want) std::abort();
  }
  return 0;
}

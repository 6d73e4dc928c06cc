// The case-folded phrase finder against a plain search of the upper-cased
// bytes, on random buffers and phrases: every start, every buffer end.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/presentation/dos_case.h"
#include "platform/text/folded_search.h"

namespace talpa {
namespace {

TEST(FoldedPhraseFinder, FindsWhatAPlainSearchFinds) {
  std::mt19937 rng(5);
  // Common and rare letters, their neighbours in the code table, high bytes.
  const std::string alphabet = "eEtTaA hHrRzZqQ#@[`{\xc5\xe5\r";
  for (int i = 0; i < 4000; ++i) {
    const std::size_t size = rng() % 300;
    std::string text;
    const std::size_t letters = 2 + rng() % alphabet.size();
    for (std::size_t k = 0; k < size; ++k) text.push_back(alphabet[rng() % letters]);
    std::string phrase;
    const std::size_t length = 1 + rng() % 6;
    if (size > length && rng() % 2) {
      phrase = UpperCased(text.substr(rng() % (size - length), length));
    } else {
      for (std::size_t k = 0; k < length; ++k) phrase.push_back(alphabet[rng() % letters]);
      phrase = UpperCased(phrase);
    }
    const FoldedPhraseFinder finder(phrase);
    const std::string upper = UpperCased(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t from = size > 0 ? rng() % (size + 1) : 0;
    const std::size_t end = from + rng() % (size - from + 1);
    std::size_t want = upper.substr(0, end).find(phrase, from);
    if (want == std::string::npos) want = FoldedPhraseFinder::kNone;
    ASSERT_EQ(finder.Find(bytes, from, end), want)
        << "case " << i << ": '" << phrase << "' in " << size << " bytes from " << from << " to "
        << end;
  }
}

}  // namespace
}  // namespace talpa

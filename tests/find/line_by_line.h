#pragma once
// The plain reading of a Live Text file that every faster search of Find must
// agree with: split at every LF, keep the first 100 characters of each line,
// upper-case a to z, look for the phrase. Shared by the tests and the fuzzer.

#include <string>

namespace talpa::test {

inline bool LineByLineHolds(const std::string& text, const std::string& phrase) {
  if (phrase.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    std::string line = text.substr(start, (lf == std::string::npos ? text.size() : lf) - start);
    if (line.size() > 100) line.resize(100);
    for (char& c : line) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    if (line.find(phrase) != std::string::npos) return true;
    if (lf == std::string::npos) return false;
    start = lf + 1;
  }
}

}  // namespace talpa::test

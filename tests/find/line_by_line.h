#pragma once
// The plain reading of a Live Text file that every faster search of Find must
// agree with: bytes split into lines by the rule of script/language.h (as the
// viewer splits them), the first 100 characters of each line kept, a to z
// upper-cased, the phrase looked for. Shared by the tests and the fuzzer.

#include <cstdint>
#include <string>
#include <string_view>

#include "script/language.h"

namespace talpa::test {

// Takes a text piece by piece, in order from its start.
class LineByLineReader {
 public:
  explicit LineByLineReader(std::string phrase) : phrase_(std::move(phrase)) {}
  // True once a finished line holds the phrase.
  bool Take(std::string_view bytes) {
    for (const char c : bytes) {
      switch (splitter_.Take(static_cast<uint8_t>(c))) {
        case LineByte::kPart:
          if (line_.size() < 100) line_.push_back(c >= 'a' && c <= 'z' ? c - 32 : c);
          break;
        case LineByte::kDropped:
          break;
        case LineByte::kEnd:
          if (Holds()) return true;
          line_.clear();
          break;
      }
    }
    return false;
  }
  // The last line, ended by the end of the text.
  bool Finish() const { return Holds(); }

 private:
  bool Holds() const { return !phrase_.empty() && line_.find(phrase_) != std::string::npos; }

  std::string phrase_;
  LineSplitter splitter_;
  std::string line_;
};

inline bool LineByLineHolds(const std::string& text, const std::string& phrase) {
  LineByLineReader reader(phrase);
  return reader.Take(text) || reader.Finish();
}

}  // namespace talpa::test

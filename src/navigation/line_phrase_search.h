#pragma once
// Find's reading of a Live Text file as one fast pass: is an upper-cased
// phrase in the first 100 characters of some line, with the letters a to z
// of the text taken as A to Z? Lines end at LF and continue across pieces,
// so the answer is the same however the text is cut.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/folded_search.h"

namespace talpa {

class LinePhraseSearch {
 public:
  static constexpr std::size_t kLineChars = 100;
  static constexpr std::size_t kPieceBytes = 96 * 1024;
  // The bytes before a match that decide whether it lies in the first 100
  // characters of its line.
  static constexpr std::size_t kLeadBytes = 128;

  explicit LinePhraseSearch(std::string_view upper_phrase);

  // False when no text can hold the phrase (empty, longer than a line, with
  // an LF or a lower-case letter): then there is nothing to read.
  bool Possible() const { return possible_; }
  // Where the next piece of text goes (up to kPieceBytes).
  std::span<uint8_t> Space() { return {buffer_.data() + kept_, kPieceBytes}; }
  // The next `n` bytes of the text were written to Space(); true once the
  // phrase has been found.
  bool Searched(std::size_t n);
  // Starts again on a new text.
  void Restart();
  // Starts again in the middle of a text, for the matches that start at
  // `offset` or later. The first piece must begin the returned number of
  // bytes earlier: those tell where the first match's line began.
  std::size_t RestartAt(uint64_t offset);
  // The whole of a text in one call (copied through the pieces).
  bool SearchText(std::string_view text);
  // The matches of a text that start in [begin, end), read as a part of a
  // file is read when several threads share it.
  bool SearchTextPart(std::string_view text, std::size_t begin, std::size_t end);

 private:
  // Whether a match at buffer index `at` lies within its line's first 100
  // characters.
  bool InFirstCharsOfLine(std::size_t at) const;

  std::string phrase_;
  bool possible_ = false;
  FoldedPhraseFinder finder_;

  std::vector<uint8_t> buffer_;
  std::size_t kept_ = 0;    // bytes at the front carried over from the last piece
  int64_t base_ = 0;        // the text offset of buffer_[0]
  int64_t allowed_ = 0;     // a match may start here at the earliest
  bool line_dead_ = false;  // no match can start before the next LF
};

}  // namespace talpa

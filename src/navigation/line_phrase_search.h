#pragma once
// Find's reading of a Live Text file as one fast pass: is an upper-cased
// phrase in the first 100 characters of some line, with the letters a to z
// of the text taken as A to Z? Lines end by the rule of script/language.h,
// as the viewer splits them: in a Unix file at a CR or an LF, in a DOS file
// at a CR alone, its LFs dropped wherever they stand (so that "Hel", LF,
// "lo" reads "Hello"). Lines continue across pieces, so the answer is the
// same however the text is cut.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/folded_search.h"
#include "script/language.h"

namespace talpa {

// The kind of a text's line ends as its first line end (a CR or an LF among
// these bytes) decides it; kUndecided when they hold neither.
LineEnds FirstLineEnds(const uint8_t* bytes, std::size_t n);

class LinePhraseSearch {
 public:
  static constexpr std::size_t kLineChars = 100;
  static constexpr std::size_t kPieceBytes = 96 * 1024;
  // The bytes before a part that tell where the line of its first match
  // began (a DOS file's dropped LFs among them may ask for more).
  static constexpr std::size_t kLeadBytes = 128;
  // A part's end that lies past every text: it reads on to the text's end.
  static constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();

  explicit LinePhraseSearch(std::string_view upper_phrase);

  // False when no text can hold the phrase (empty, longer than a line, with
  // a line end or a lower-case letter): then there is nothing to read.
  bool Possible() const { return possible_; }
  // Where the next piece of text goes (up to kPieceBytes).
  std::span<uint8_t> Space() { return {buffer_.data() + kept_, kPieceBytes}; }
  // The next `n` bytes of the text were written to Space(); true once the
  // phrase has been found.
  bool Searched(std::size_t n);
  // The next `n` bytes of the text, searched where they lie (a mapped file)
  // rather than copied, but for the pieces that lose a DOS file's LFs.
  // `follows`: they come right after the last call's bytes, in the same
  // block of memory, so the bytes carried over are read there too.
  bool SearchedAt(const uint8_t* bytes, std::size_t n, bool follows);
  // Starts again on a new text, read from its start.
  void Restart();
  // Starts again in the middle of a text whose line ends are `ends`, for the
  // matches whose first byte lies in [begin, end). The first piece must
  // begin the returned number of bytes earlier (at most `lead`): those tell
  // where the first match's line began.
  std::size_t RestartAt(uint64_t begin, uint64_t end, LineEnds ends, std::size_t lead = kLeadBytes);
  // How many bytes the next piece should hold at most: a part wants no more
  // than the matches that start in it need.
  std::size_t Wanted() const;
  // The part is over: no match that starts in it can come any more.
  bool PartDone() const { return done_ || short_lead_; }
  // The part's lead held too few characters to tell where its first line
  // began (many dropped LFs): start it again with a longer one.
  bool NeedsLongerLead() const { return short_lead_; }
  // The whole of a text in one call (copied through the pieces).
  bool SearchText(std::string_view text);
  // The matches of a text that start in [begin, end), read as a part of a
  // file is read when several threads share it.
  bool SearchTextPart(std::string_view text, std::size_t begin, std::size_t end);

 private:
  static constexpr uint64_t kNoMark = kNoEnd;
  static constexpr int64_t kFar = std::numeric_limits<int64_t>::max();

  // Whether the piece must lose its LFs to be searched (a DOS file's piece
  // with a stray LF); decides the line ends at the text's first piece.
  bool MustDrop(const uint8_t* piece, std::size_t n);
  // Takes the piece's bytes as text, the LFs dropped into `dropped` when it
  // is not null (the piece itself); returns how many bytes are left.
  std::size_t TakePiece(const uint8_t* piece, std::size_t n, uint8_t* dropped);
  // Searches window[0, end): the bytes carried over, then the piece's. `raw`:
  // the piece is bytes of the caller's block as they lie there; `in_place`:
  // the window is in that block too.
  bool SearchWindow(const uint8_t* window, std::size_t end, bool raw, bool in_place);
  // The first match in buf[from, end), or FoldedPhraseFinder::kNone.
  std::size_t Find(const uint8_t* buf, std::size_t from, std::size_t end) const;
  // Whether a match at buffer index `at` lies within its line's first 100
  // characters (sets short_lead_ when that cannot be told).
  bool InFirstCharsOfLine(const uint8_t* window, std::size_t at);

  std::string phrase_;
  bool possible_ = false;
  bool one_byte_ = false;
  bool avx2_ = false;  // x86-64 only
  FoldedPhraseFinder finder_;

  // The text as the search sees it: a DOS file's piece that holds a stray LF
  // loses its LFs, so that a line's characters stand side by side (an LF
  // after a CR may stay: a line end of no width). Offsets below count it.
  std::vector<uint8_t> buffer_;
  std::size_t kept_ = 0;    // bytes at the front carried over from the last piece
  int64_t base_ = 0;        // the offset of buffer_[0] from where the reading began
  bool from_start_ = true;  // the reading began at the text's start
  LineEnds ends_ = LineEnds::kUndecided;
  uint8_t last_byte_ = 0;         // the text's byte before the next piece (0: not known)
  int64_t allowed_ = 0;           // a match may start here at the earliest
  int64_t end_ = kFar;            // and before this
  uint64_t lead_left_ = kNoMark;  // bytes of the text until `allowed_` is known
  uint64_t end_left_ = kNoMark;   // and until `end_` is
  bool line_dead_ = false;        // no match can start before the next line end
  bool unsearched_ = false;       // the last piece, of a DOS file, cannot hold a one-byte phrase
  bool kept_in_place_ = false;    // the bytes carried over also lie just before the next piece
  bool done_ = false;
  bool short_lead_ = false;
};

}  // namespace talpa

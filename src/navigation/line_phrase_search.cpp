#include "navigation/line_phrase_search.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talpa {

namespace {

// Carried from one piece to the next.
constexpr std::size_t kContextBytes = LinePhraseSearch::kLeadBytes;
constexpr std::size_t kNone = FoldedPhraseFinder::kNone;

bool HasLineEnd(const uint8_t* p, std::size_t n) {
  return std::memchr(p, kLineFeed, n) != nullptr || std::memchr(p, kCarriageReturn, n) != nullptr;
}

// The first CR or LF in [p, p + n), or nullptr: the CR is looked for only
// before the LF, so a file of one kind is not scanned twice to its end.
const uint8_t* NextLineEnd(const uint8_t* p, std::size_t n) {
  const auto* lf = static_cast<const uint8_t*>(std::memchr(p, kLineFeed, n));
  const std::size_t before = lf ? static_cast<std::size_t>(lf - p) : n;
  const auto* cr = static_cast<const uint8_t*>(std::memchr(p, kCarriageReturn, before));
  return cr ? cr : lf;
}

#if defined(__x86_64__)
// 128 bytes at a time from p[i], i >= 1, while they last; true at a stray LF.
// `i` is left where the bytes that remain begin.
__attribute__((target("avx2"))) bool StrayLineFeedAvx2(const uint8_t* p, std::size_t n,
                                                       std::size_t& i) {
  const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLineFeed));
  const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCarriageReturn));
  for (; i + 128 <= n; i += 128) {
    __m256i any = _mm256_setzero_si256();
    for (std::size_t at = i; at < i + 128; at += 32) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
      const __m256i prev = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at - 1));
      any = _mm256_or_si256(
          any, _mm256_andnot_si256(_mm256_cmpeq_epi8(prev, cr), _mm256_cmpeq_epi8(here, lf)));
    }
    if (!_mm256_testz_si256(any, any)) return true;
  }
  return false;
}

bool StrayLineFeedSse2(const uint8_t* p, std::size_t n, std::size_t& i) {
  const __m128i lf = _mm_set1_epi8(static_cast<char>(kLineFeed));
  const __m128i cr = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
  auto strays = [&](std::size_t at) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 1));
    return _mm_andnot_si128(_mm_cmpeq_epi8(prev, cr), _mm_cmpeq_epi8(here, lf));
  };
  for (; i + 64 <= n; i += 64) {
    const __m128i any = _mm_or_si128(_mm_or_si128(strays(i), strays(i + 16)),
                                     _mm_or_si128(strays(i + 32), strays(i + 48)));
    if (_mm_movemask_epi8(any) != 0) return true;
  }
  return false;
}
#endif

// Whether an LF stands in [p, p + n) with no CR before it (`before` is the
// byte before p). Only such a stray LF of a DOS file joins the bytes around
// it; a CR LF pair's LF may stand as a line end of its own. This looks at
// every byte of a DOS file, so it goes by vectors.
bool HasStrayLineFeed(const uint8_t* p, std::size_t n, uint8_t before, [[maybe_unused]] bool avx2) {
  if (n == 0) return false;
  if (p[0] == kLineFeed && before != kCarriageReturn) return true;
  std::size_t i = 1;
#if defined(__x86_64__)
  if (avx2 ? StrayLineFeedAvx2(p, n, i) : StrayLineFeedSse2(p, n, i)) return true;
#endif
  bool stray = false;
  for (; i < n; ++i) stray |= (p[i] == kLineFeed) & (p[i - 1] != kCarriageReturn);
  return stray;
}

// Moves `count` bytes from `from` down to `to` without their LFs (`to` is
// never after `from`); returns how many were kept.
std::size_t DropLineFeeds(uint8_t* to, const uint8_t* from, std::size_t count) {
  const uint8_t* const start = to;
  while (count > 0) {
    const auto* lf = static_cast<const uint8_t*>(std::memchr(from, kLineFeed, count));
    const std::size_t run = lf ? static_cast<std::size_t>(lf - from) : count;
    if (to != from) std::memmove(to, from, run);
    to += run;
    from += run;
    count -= run;
    // A run of LFs costs one step.
    while (count > 0 && *from == kLineFeed) {
      ++from;
      --count;
    }
  }
  return static_cast<std::size_t>(to - start);
}

}  // namespace

LineEnds FirstLineEnds(const uint8_t* bytes, std::size_t n) {
  const uint8_t* end = NextLineEnd(bytes, n);
  if (!end) return LineEnds::kUndecided;
  return *end == kCarriageReturn ? LineEnds::kDos : LineEnds::kUnix;
}

LinePhraseSearch::LinePhraseSearch(std::string_view upper_phrase)
    : phrase_(upper_phrase), finder_(upper_phrase), buffer_(kContextBytes + kPieceBytes) {
  const bool lower_case =
      std::any_of(phrase_.begin(), phrase_.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // One byte that no case folding touches ('#', a digit): memchr, the
  // quickest search there is, finds it as it stands.
#if defined(__x86_64__)
  avx2_ = __builtin_cpu_supports("avx2");
#endif
  one_byte_ = phrase_.size() == 1 && !(phrase_[0] >= 'A' && phrase_[0] <= 'Z');
  possible_ = !phrase_.empty() && phrase_.size() <= kLineChars &&
              phrase_.find_first_of("\r\n") == std::string::npos && !lower_case;
}

void LinePhraseSearch::Restart() {
  kept_ = 0;
  base_ = 0;
  from_start_ = true;
  ends_ = LineEnds::kUndecided;
  last_byte_ = 0;
  allowed_ = 0;
  end_ = kFar;
  lead_left_ = kNoMark;
  end_left_ = kNoMark;
  line_dead_ = false;
  kept_in_place_ = false;
  done_ = false;
  short_lead_ = false;
}

std::size_t LinePhraseSearch::RestartAt(uint64_t begin, uint64_t end, LineEnds ends,
                                        std::size_t lead) {
  Restart();
  lead = static_cast<std::size_t>(std::min<uint64_t>(begin, lead));
  from_start_ = lead == begin;
  ends_ = ends;
  // Until the lead has been taken its characters are not counted.
  if (lead > 0) {
    allowed_ = kFar;
    lead_left_ = lead;
  }
  end_left_ = end == kNoEnd ? kNoMark : end > begin ? end - begin : 0;
  done_ = end_left_ == 0;
  return lead;
}

std::size_t LinePhraseSearch::Wanted() const {
  if (PartDone()) return 0;
  const std::size_t more = phrase_.size() - 1;
  uint64_t want = 0;
  if (end_left_ != kNoMark) {
    const uint64_t lead = lead_left_ == kNoMark ? 0 : lead_left_;
    if (end_left_ >= kPieceBytes || lead >= kPieceBytes) return kPieceBytes;
    want = lead + end_left_ + more;
  } else if (end_ != kFar) {
    want = static_cast<uint64_t>(end_ + static_cast<int64_t>(more) - base_) - kept_;
  } else {
    return kPieceBytes;
  }
  return static_cast<std::size_t>(std::clamp<uint64_t>(want, 1, kPieceBytes));
}

bool LinePhraseSearch::MustDrop(const uint8_t* piece, std::size_t n) {
  if (ends_ == LineEnds::kUndecided) ends_ = FirstLineEnds(piece, n);
  // A DOS file's LFs are dropped; where each follows a CR they may as well
  // stand as line ends, which costs nothing. A phrase of one byte spans no
  // LF: a piece without it is taken as it stands, and only the bytes it
  // leaves for the next piece lose their LFs.
  bool drop = false;
  unsearched_ = false;
  if (ends_ == LineEnds::kDos) {
    unsearched_ = one_byte_ && std::memchr(piece, static_cast<uint8_t>(phrase_[0]), n) == nullptr;
    drop = !unsearched_ && HasStrayLineFeed(piece, n, last_byte_, avx2_);
  }
  if (n > 0) last_byte_ = piece[n - 1];
  return drop;
}

std::size_t LinePhraseSearch::TakePiece(const uint8_t* piece, std::size_t n, uint8_t* dropped) {
  const int64_t piece_at = base_ + static_cast<int64_t>(kept_);
  std::size_t in = 0;
  std::size_t out = 0;
  auto take = [&](std::size_t count) {
    out += dropped ? DropLineFeeds(dropped + out, piece + in, count) : count;
    in += count;
  };
  // The marks of a part fall where their bytes do, counted in characters.
  auto up_to = [&](uint64_t& left, int64_t& mark) {
    if (left == kNoMark) return;
    const auto count = static_cast<std::size_t>(std::min<uint64_t>(left, n - in));
    take(count);
    left -= count;
    if (left > 0) return;
    mark = piece_at + static_cast<int64_t>(out);
    left = kNoMark;
  };
  up_to(lead_left_, allowed_);
  up_to(end_left_, end_);
  take(n - in);
  return out;
}

std::size_t LinePhraseSearch::Find(const uint8_t* buf, std::size_t from, std::size_t end) const {
  if (!one_byte_) return finder_.Find(buf, from, end);
  const void* at = std::memchr(buf + from, static_cast<uint8_t>(phrase_[0]), end - from);
  return at ? static_cast<std::size_t>(static_cast<const uint8_t*>(at) - buf) : kNone;
}

bool LinePhraseSearch::InFirstCharsOfLine(const uint8_t* buf, std::size_t at) {
  const std::size_t n = phrase_.size();
  if (from_start_ && base_ + static_cast<int64_t>(at + n) <= static_cast<int64_t>(kLineChars))
    return true;
  // Its line must have begun within the characters just before it: a line
  // end there. The bytes carried over hold them, but for a part whose lead
  // lost many of its bytes as LFs.
  if (at + n < kLineChars + 1) {
    if (HasLineEnd(buf, at)) return true;
    short_lead_ = true;
    return false;
  }
  const std::size_t from = at + n - (kLineChars + 1);
  return HasLineEnd(buf + from, at - from);
}

bool LinePhraseSearch::Searched(std::size_t n) {
  if (!possible_ || PartDone()) return false;
  n = std::min(n, kPieceBytes);
  uint8_t* piece = buffer_.data() + kept_;
  const bool drop = MustDrop(piece, n);
  return SearchWindow(buffer_.data(), kept_ + TakePiece(piece, n, drop ? piece : nullptr), false,
                      false);
}

bool LinePhraseSearch::SearchedAt(const uint8_t* bytes, std::size_t n, bool follows) {
  if (!follows) kept_in_place_ = false;
  while (n > 0 && possible_ && !PartDone()) {
    // Pieces as a reading would take them, so that a part ends alike.
    const std::size_t m = std::min(n, Wanted());
    if (MustDrop(bytes, m)) {
      uint8_t* piece = buffer_.data() + kept_;
      std::memcpy(piece, bytes, m);
      if (SearchWindow(buffer_.data(), kept_ + TakePiece(piece, m, piece), false, false))
        return true;
    } else if (kept_ == 0 || kept_in_place_) {
      const uint8_t* window = bytes - kept_;
      if (SearchWindow(window, kept_ + TakePiece(bytes, m, nullptr), true, true)) return true;
    } else {
      // The bytes carried over are elsewhere: the piece joins them.
      std::memcpy(buffer_.data() + kept_, bytes, m);
      if (SearchWindow(buffer_.data(), kept_ + TakePiece(bytes, m, nullptr), true, false))
        return true;
    }
    bytes += m;
    n -= m;
  }
  return false;
}

bool LinePhraseSearch::SearchWindow(const uint8_t* buf, std::size_t end, bool raw, bool in_place) {
  const std::size_t len = phrase_.size();
  const std::size_t kept_before = kept_;
  // Matches that start in the carried bytes and end in the new ones.
  std::size_t from = kept_ >= len - 1 ? kept_ - (len - 1) : 0;
  if (line_dead_) {
    const uint8_t* line_end = NextLineEnd(buf + kept_, end - kept_);
    if (line_end) {
      line_dead_ = false;
      allowed_ = std::max(allowed_, base_ + (line_end - buf) + 1);
    }
  }
  const auto stop = static_cast<std::size_t>(std::clamp<int64_t>(end_ - base_, 0, end));
  if (!line_dead_) {
    from = static_cast<std::size_t>(
        std::clamp<int64_t>(allowed_ - base_, static_cast<int64_t>(from), end));
  }
  if (!line_dead_ && !unsearched_ && end >= len) {
    while (from < stop && from + len <= end) {
      const std::size_t s = Find(buf, from, end);
      if (s == kNone || s >= stop) break;
      if (InFirstCharsOfLine(buf, s)) return true;
      if (short_lead_) return false;
      // This line is past its 100th character: nothing later in it counts.
      const uint8_t* line_end = NextLineEnd(buf + s, end - s);
      if (!line_end) {
        line_dead_ = true;
        break;
      }
      from = static_cast<std::size_t>(line_end - buf) + 1;
      allowed_ = base_ + static_cast<int64_t>(from);
    }
  }
  // Every match that starts before the part's end has been seen whole.
  const int64_t total = base_ + static_cast<int64_t>(end);
  if (end_ != kFar && total >= end_ + static_cast<int64_t>(len - 1)) done_ = true;
  const std::size_t keep = std::min(end, kContextBytes);
  // An unsearched piece's last bytes with a stray LF lose their LFs, so that
  // the columns before the next piece's matches count as in a dropped piece.
  // Without one they stay as they are, as those of a piece taken whole (an LF
  // after a CR a line end of no width), and where they lie.
  if (unsearched_ &&
      (keep == end || HasStrayLineFeed(buf + end - keep, keep, buf[end - keep - 1], avx2_))) {
    // The last characters, their LFs left out. Marks already passed do not
    // move: a one-byte match never starts before them.
    std::size_t from_byte = end;
    for (std::size_t chars = 0; from_byte > 0 && chars < kContextBytes;) {
      --from_byte;
      chars += buf[from_byte] != kLineFeed;
    }
    kept_ = DropLineFeeds(buffer_.data(), buf + from_byte, end - from_byte);
    base_ = total - static_cast<int64_t>(end - from_byte);
    kept_in_place_ = false;
    return false;
  }
  std::memmove(buffer_.data(), buf + end - keep, keep);
  base_ += static_cast<int64_t>(end - keep);
  kept_ = keep;
  kept_in_place_ = raw && (in_place || end - keep >= kept_before);
  return false;
}

bool LinePhraseSearch::SearchText(std::string_view text) {
  Restart();
  return SearchedAt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
}

bool LinePhraseSearch::SearchTextPart(std::string_view text, std::size_t begin, std::size_t end) {
  if (!possible_ || begin >= text.size()) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const LineEnds ends = FirstLineEnds(bytes, text.size());
  // Each start again takes a lead four times as long, down to the text's start.
  for (std::size_t lead = kLeadBytes;; lead *= 4) {
    const std::size_t at = begin - RestartAt(begin, end, ends, lead);
    if (SearchedAt(bytes + at, text.size() - at, false)) return true;
    if (!NeedsLongerLead()) return false;
  }
}

}  // namespace talpa

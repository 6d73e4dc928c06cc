#include "navigation/line_phrase_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talpa {

namespace {

// Carried from one piece to the next: the 100 characters before a match
// decide whether it lies in the first 100 of its line.
constexpr std::size_t kContextBytes = 128;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Only the letters a to z change case.
inline uint8_t Folded(uint8_t c) {
  return static_cast<uint8_t>(c ^ ((static_cast<uint8_t>(c - 'a') < 26u) << 5));
}

// How often a byte stands in ordinary text (both cases of a letter together),
// per 100,000 characters. Punctuation and digits are rated as they occur, so
// that a full stop is not taken for a rare byte.
constexpr std::array<uint16_t, 256> MakeCommonness() {
  std::array<uint16_t, 256> t{};
  for (auto& v : t) v = 5;  // control characters and bytes above 127
  for (int c = 32; c < 127; ++c)
    t[c] = 10;  // uncommon signs: # $ % & * + / < = > @ [ \ ] ^ _ ` { | } ~
  constexpr uint16_t kLetters[26] = {6500, 1200, 2200, 3500, 10000, 1800, 1600, 5000, 5700,
                                     120,  600,  3300, 2000, 5700,  6100, 1500, 90,   4900,
                                     5200, 7200, 2200, 800,  1900,  150,  1600, 70};
  for (int i = 0; i < 26; ++i) t['A' + i] = t['a' + i] = kLetters[i];
  t[' '] = 17000;
  t['\n'] = 1600;
  t['\r'] = 1600;
  t['\t'] = 100;
  t[','] = 1000;
  t['.'] = 900;
  t['"'] = 300;
  t['\''] = 250;
  t['-'] = 200;
  t['('] = t[')'] = 40;
  t[';'] = 30;
  t[':'] = 40;
  t['!'] = 30;
  t['?'] = 50;
  t['0'] = 200;
  t['1'] = 250;
  t['2'] = 180;
  for (int c = '3'; c <= '9'; ++c) t[c] = 120;
  return t;
}

constexpr std::array<uint16_t, 256> kCommonness = MakeCommonness();

struct ProbeBytes {
  std::size_t offset1, offset2;
  uint8_t mask1, value1, mask2, value2;
};

std::size_t NextCandidateScalar(const uint8_t* buf, std::size_t from, std::size_t last,
                                const ProbeBytes& p) {
  for (std::size_t s = from; s <= last; ++s) {
    if ((buf[s + p.offset1] | p.mask1) == p.value1 && (buf[s + p.offset2] | p.mask2) == p.value2)
      return s;
  }
  return kNone;
}

#if defined(__x86_64__)
// 32 starts at a time (SSE2 is always there on x86-64).
std::size_t NextCandidateSse2(const uint8_t* buf, std::size_t from, std::size_t last,
                              const ProbeBytes& p) {
  const __m128i m1 = _mm_set1_epi8(static_cast<char>(p.mask1));
  const __m128i v1 = _mm_set1_epi8(static_cast<char>(p.value1));
  const __m128i m2 = _mm_set1_epi8(static_cast<char>(p.mask2));
  const __m128i v2 = _mm_set1_epi8(static_cast<char>(p.value2));
  const uint8_t* a = buf + p.offset1;
  const uint8_t* b = buf + p.offset2;
  auto lanes = [&](std::size_t s) {
    const __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + s)), m1);
    const __m128i y = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + s)), m2);
    return _mm_and_si128(_mm_cmpeq_epi8(x, v1), _mm_cmpeq_epi8(y, v2));
  };
  std::size_t s = from;
  for (; s + 31 <= last; s += 32) {
    const __m128i lo = lanes(s);
    const __m128i hi = lanes(s + 16);
    if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) == 0) continue;
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(lo)) |
                      (static_cast<uint32_t>(_mm_movemask_epi8(hi)) << 16);
    return s + static_cast<std::size_t>(__builtin_ctz(bits));
  }
  return s <= last ? NextCandidateScalar(buf, s, last, p) : kNone;
}

// 64 starts at a time.
__attribute__((target("avx2"))) std::size_t NextCandidateAvx2(const uint8_t* buf, std::size_t from,
                                                              std::size_t last,
                                                              const ProbeBytes& p) {
  const __m256i m1 = _mm256_set1_epi8(static_cast<char>(p.mask1));
  const __m256i v1 = _mm256_set1_epi8(static_cast<char>(p.value1));
  const __m256i m2 = _mm256_set1_epi8(static_cast<char>(p.mask2));
  const __m256i v2 = _mm256_set1_epi8(static_cast<char>(p.value2));
  const uint8_t* a = buf + p.offset1;
  const uint8_t* b = buf + p.offset2;
  std::size_t s = from;
  for (; s + 63 <= last; s += 64) {
    // The lambda of the SSE2 version would lose the target here: spelt out.
    const __m256i lo = _mm256_and_si256(
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + s)), m1), v1),
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + s)), m2), v2));
    const __m256i hi = _mm256_and_si256(
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + s + 32)), m1),
            v1),
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + s + 32)), m2),
            v2));
    if (_mm256_movemask_epi8(_mm256_or_si256(lo, hi)) == 0) continue;
    const auto bits =
        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(lo))) |
        (static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32);
    return s + static_cast<std::size_t>(__builtin_ctzll(bits));
  }
  return s <= last ? NextCandidateSse2(buf, s, last, p) : kNone;
}
#endif

}  // namespace

LinePhraseSearch::LinePhraseSearch(std::string_view upper_phrase)
    : phrase_(upper_phrase), buffer_(kContextBytes + kPieceBytes) {
  const bool lower_case =
      std::any_of(phrase_.begin(), phrase_.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  possible_ = !phrase_.empty() && phrase_.size() <= kLineChars &&
              phrase_.find('\n') == std::string::npos && !lower_case;
  if (!possible_) return;
  // The rarest byte, then the rarest at another place (the same one for a
  // phrase of one character).
  auto rarity_order = [&](std::size_t skip) {
    std::size_t best = kNone;
    for (std::size_t i = 0; i < phrase_.size(); ++i) {
      if (i == skip) continue;
      if (best == kNone || kCommonness[static_cast<uint8_t>(phrase_[i])] <
                               kCommonness[static_cast<uint8_t>(phrase_[best])])
        best = i;
    }
    return best;
  };
  const std::size_t first = rarity_order(kNone);
  const std::size_t second = phrase_.size() > 1 ? rarity_order(first) : first;
  auto probe = [&](std::size_t at) {
    const auto c = static_cast<uint8_t>(phrase_[at]);
    const bool letter = c >= 'A' && c <= 'Z';
    return Probe{at, static_cast<uint8_t>(letter ? 0x20 : 0),
                 static_cast<uint8_t>(letter ? c | 0x20 : c)};
  };
  first_ = probe(first);
  second_ = probe(second);
#if defined(__x86_64__)
  use_avx2_ = __builtin_cpu_supports("avx2");
#endif
}

void LinePhraseSearch::Restart() {
  kept_ = 0;
  base_ = 0;
  allowed_ = 0;
  line_dead_ = false;
}

std::size_t LinePhraseSearch::NextCandidate(std::size_t from, std::size_t last_start) const {
  const ProbeBytes p{first_.offset, second_.offset,  first_.or_mask,
                     first_.value,  second_.or_mask, second_.value};
#if defined(__x86_64__)
  if (use_avx2_) return NextCandidateAvx2(buffer_.data(), from, last_start, p);
  return NextCandidateSse2(buffer_.data(), from, last_start, p);
#else
  return NextCandidateScalar(buffer_.data(), from, last_start, p);
#endif
}

bool LinePhraseSearch::MatchesAt(std::size_t at) const {
  const uint8_t* text = buffer_.data() + at;
  for (std::size_t i = 0; i < phrase_.size(); ++i) {
    if (Folded(text[i]) != static_cast<uint8_t>(phrase_[i])) return false;
  }
  return true;
}

bool LinePhraseSearch::InFirstCharsOfLine(std::size_t at) const {
  const std::size_t n = phrase_.size();
  if (base_ + static_cast<int64_t>(at + n) <= static_cast<int64_t>(kLineChars)) return true;
  // Its line must have begun within the characters just before it: an LF
  // there. The bytes carried over hold them.
  const std::size_t from = at + n - (kLineChars + 1);
  return std::memchr(buffer_.data() + from, '\n', at - from) != nullptr;
}

bool LinePhraseSearch::Searched(std::size_t n) {
  if (!possible_) return false;
  uint8_t* buf = buffer_.data();
  const std::size_t len = phrase_.size();
  const std::size_t end = kept_ + n;
  // Matches that start in the carried bytes and end in the new ones.
  std::size_t from = kept_ >= len - 1 ? kept_ - (len - 1) : 0;
  if (line_dead_) {
    const auto* lf = static_cast<const uint8_t*>(std::memchr(buf + kept_, '\n', n));
    if (lf) {
      line_dead_ = false;
      allowed_ = base_ + (lf - buf) + 1;
    }
  }
  if (!line_dead_) from = std::max<int64_t>(static_cast<int64_t>(from), allowed_ - base_);
  if (!line_dead_ && end >= len) {
    const std::size_t last = end - len;
    while (from <= last) {
      const std::size_t s = NextCandidate(from, last);
      if (s == kNone) break;
      if (MatchesAt(s)) {
        if (InFirstCharsOfLine(s)) return true;
        // This line is past its 100th character: nothing later in it counts.
        const auto* lf = static_cast<const uint8_t*>(std::memchr(buf + s, '\n', end - s));
        if (!lf) {
          line_dead_ = true;
          break;
        }
        from = static_cast<std::size_t>(lf - buf) + 1;
        allowed_ = base_ + static_cast<int64_t>(from);
        continue;
      }
      from = s + 1;
    }
  }
  const std::size_t keep = std::min(end, kContextBytes);
  std::memmove(buf, buf + end - keep, keep);
  base_ += static_cast<int64_t>(end - keep);
  kept_ = keep;
  return false;
}

bool LinePhraseSearch::SearchText(std::string_view text) {
  Restart();
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), kPieceBytes);
    std::memcpy(Space().data(), text.data(), n);
    text.remove_prefix(n);
    if (Searched(n)) return true;
  }
  return false;
}

}  // namespace talpa

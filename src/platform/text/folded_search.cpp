#include "platform/text/folded_search.h"

#include <array>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talpa {

namespace {

constexpr std::size_t kNone = FoldedPhraseFinder::kNone;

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

inline bool MatchesAt(const uint8_t* at, std::string_view phrase) {
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    if (Folded(at[i]) != static_cast<uint8_t>(phrase[i])) return false;
  }
  return true;
}

// The first start in [from, last] where the phrase stands; the vector versions
// test 32 or 64 starts at once on the three probe bytes and check the starts
// they let through right there. A third byte keeps a phrase of common letters
// from stopping the loop every few hundred bytes.
std::size_t FindScalar(const uint8_t* buf, std::size_t from, std::size_t last,
                       const FoldedPhraseFinder::Probes& p, std::string_view phrase) {
  for (std::size_t s = from; s <= last; ++s) {
    if ((buf[s + p.offset[0]] | p.mask[0]) == p.value[0] &&
        (buf[s + p.offset[1]] | p.mask[1]) == p.value[1] &&
        (buf[s + p.offset[2]] | p.mask[2]) == p.value[2] && MatchesAt(buf + s, phrase))
      return s;
  }
  return kNone;
}

#if defined(__x86_64__)
// SSE2 is always there on x86-64.
std::size_t FindSse2(const uint8_t* buf, std::size_t from, std::size_t last,
                     const FoldedPhraseFinder::Probes& p, std::string_view phrase) {
  auto probe = [&](int k, std::size_t s) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + p.offset[k] + s));
    return _mm_cmpeq_epi8(_mm_or_si128(x, _mm_set1_epi8(static_cast<char>(p.mask[k]))),
                          _mm_set1_epi8(static_cast<char>(p.value[k])));
  };
  auto lanes = [&](std::size_t s) {
    return _mm_and_si128(_mm_and_si128(probe(0, s), probe(1, s)), probe(2, s));
  };
  std::size_t s = from;
  for (; s + 31 <= last; s += 32) {
    const __m128i lo = lanes(s);
    const __m128i hi = lanes(s + 16);
    if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) == 0) continue;
    auto bits = static_cast<uint32_t>(_mm_movemask_epi8(lo)) |
                (static_cast<uint32_t>(_mm_movemask_epi8(hi)) << 16);
    for (; bits != 0; bits &= bits - 1) {
      const std::size_t at = s + static_cast<std::size_t>(__builtin_ctz(bits));
      if (MatchesAt(buf + at, phrase)) return at;
    }
  }
  return s <= last ? FindScalar(buf, s, last, p, phrase) : kNone;
}

// 64 starts at a time; the third probe only where two leave too many.
template <bool kThird>
__attribute__((target("avx2"))) std::size_t FindAvx2(const uint8_t* buf, std::size_t from,
                                                     std::size_t last,
                                                     const FoldedPhraseFinder::Probes& p,
                                                     std::string_view phrase) {
  const __m256i m0 = _mm256_set1_epi8(static_cast<char>(p.mask[0]));
  const __m256i v0 = _mm256_set1_epi8(static_cast<char>(p.value[0]));
  const __m256i m1 = _mm256_set1_epi8(static_cast<char>(p.mask[1]));
  const __m256i v1 = _mm256_set1_epi8(static_cast<char>(p.value[1]));
  const __m256i m2 = _mm256_set1_epi8(static_cast<char>(p.mask[2]));
  const __m256i v2 = _mm256_set1_epi8(static_cast<char>(p.value[2]));
  const uint8_t* a = buf + p.offset[0];
  const uint8_t* b = buf + p.offset[1];
  const uint8_t* c = buf + p.offset[2];
  std::size_t s = from;
  for (; s + 63 <= last; s += 64) {
    // Spelt out: a lambda as in the SSE2 version would lose the target.
    __m256i lo = _mm256_and_si256(
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + s)), m0), v0),
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + s)), m1), v1));
    __m256i hi = _mm256_and_si256(
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + s + 32)), m0),
            v0),
        _mm256_cmpeq_epi8(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + s + 32)), m1),
            v1));
    if constexpr (kThird) {
      lo = _mm256_and_si256(
          lo, _mm256_cmpeq_epi8(
                  _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + s)), m2),
                  v2));
      hi = _mm256_and_si256(
          hi,
          _mm256_cmpeq_epi8(
              _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + s + 32)), m2),
              v2));
    }
    if (_mm256_movemask_epi8(_mm256_or_si256(lo, hi)) == 0) continue;
    auto bits = static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(lo))) |
                (static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32);
    for (; bits != 0; bits &= bits - 1) {
      const std::size_t at = s + static_cast<std::size_t>(__builtin_ctzll(bits));
      if (MatchesAt(buf + at, phrase)) return at;
    }
  }
  return s <= last ? FindSse2(buf, s, last, p, phrase) : kNone;
}
#endif

}  // namespace

FoldedPhraseFinder::FoldedPhraseFinder(std::string_view upper_phrase) : phrase_(upper_phrase) {
  // The rarest byte, then the rarest at another place (the same one for a
  // phrase of one character).
  if (phrase_.empty()) return;
  // The three rarest places (fewer for a shorter phrase: the last repeats).
  std::size_t order[3];
  for (int k = 0; k < 3; ++k) {
    std::size_t best = kNone;
    for (std::size_t i = 0; i < phrase_.size(); ++i) {
      if ((k > 0 && i == order[0]) || (k > 1 && i == order[1])) continue;
      if (best == kNone || kCommonness[static_cast<uint8_t>(phrase_[i])] <
                               kCommonness[static_cast<uint8_t>(phrase_[best])])
        best = i;
    }
    order[k] = best == kNone ? order[k - 1] : best;
  }
  // Two bytes let through about one start in common1 * common2 / 10^10; past
  // one in a few thousand, the third pays for its test.
  const uint64_t pair = uint64_t{kCommonness[static_cast<uint8_t>(phrase_[order[0]])]} *
                        kCommonness[static_cast<uint8_t>(phrase_[order[1]])];
  third_probe_ = order[2] != order[1] && pair > 2'000'000;
  for (int k = 0; k < 3; ++k) {
    const auto c = static_cast<uint8_t>(phrase_[order[k]]);
    const bool letter = c >= 'A' && c <= 'Z';
    probes_.offset[k] = order[k];
    probes_.mask[k] = letter ? 0x20 : 0;
    probes_.value[k] = static_cast<uint8_t>(letter ? c | 0x20 : c);
  }
#if defined(__x86_64__)
  use_avx2_ = __builtin_cpu_supports("avx2");
#endif
}

std::size_t FoldedPhraseFinder::Find(const uint8_t* buf, std::size_t from, std::size_t end) const {
  if (phrase_.empty() || end < from + phrase_.size()) return kNone;
  const std::size_t last = end - phrase_.size();
#if defined(__x86_64__)
  if (use_avx2_) {
    return third_probe_ ? FindAvx2<true>(buf, from, last, probes_, phrase_)
                        : FindAvx2<false>(buf, from, last, probes_, phrase_);
  }
  return FindSse2(buf, from, last, probes_, phrase_);
#else
  return FindScalar(buf, from, last, probes_, phrase_);
#endif
}

}  // namespace talpa

/*
 * Searches bytes for a phrase in two stages. The constructor picks two probe bytes by a table of
 * how common each byte is; Find then alternates between NextCandidate, which skips to the next
 * start where both probes fit, and MatchesAt, which compares the whole phrase there. The vector
 * versions test many starts at once and hand the remainder down, AVX2 to SSE2 to scalar, so all of
 * them return the same first start. The table affects only speed: a real occurrence passes any
 * choice of probes.
 */
#include "platform/folded_search.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talpa {

namespace {

constexpr std::size_t kNone = FoldedPhraseFinder::kNone;

// Only the letters a to z change case.
inline uint8_t Folded(uint8_t c) {
  // For 'a' (0x61) the difference is 0, the comparison gives 1, and the XOR with 0x20 makes 0x41.
  // For 'A' the difference wraps to 224, so the byte stays as it is.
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

std::size_t NextCandidateScalar(const uint8_t* buf, std::size_t from, std::size_t last,
                                const FoldedPhraseFinder::Probes& p) {
  // ORing in the mask lets one comparison serve both cases: for 'K' the mask is 0x20 and the value
  // 0x6B, which both 0x4B and 0x6B give. If from is beyond last, the loop does not run and the
  // answer is kNone.
  for (std::size_t s = from; s <= last; ++s) {
    if ((buf[s + p.offset1] | p.mask1) == p.value1 && (buf[s + p.offset2] | p.mask2) == p.value2)
      return s;
  }
  return kNone;
}

#if defined(__x86_64__)
// 32 starts at a time (SSE2 is always there on x86-64).
std::size_t NextCandidateSse2(const uint8_t* buf, std::size_t from, std::size_t last,
                              const FoldedPhraseFinder::Probes& p) {
  const __m128i m1 = _mm_set1_epi8(static_cast<char>(p.mask1));
  const __m128i v1 = _mm_set1_epi8(static_cast<char>(p.value1));
  const __m128i m2 = _mm_set1_epi8(static_cast<char>(p.mask2));
  const __m128i v2 = _mm_set1_epi8(static_cast<char>(p.value2));
  const uint8_t* a = buf + p.offset1;
  const uint8_t* b = buf + p.offset2;
  // Byte i of the result is 0xFF where both probes fit the start s + i, else 0. Both loads are
  // indexed by the start, since a and b already include the probe offsets.
  auto lanes = [&](std::size_t s) {
    const __m128i x = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + s)), m1);
    const __m128i y = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + s)), m2);
    return _mm_and_si128(_mm_cmpeq_epi8(x, v1), _mm_cmpeq_epi8(y, v2));
  };
  std::size_t s = from;
  // Runs only while all 32 starts are in range. As the probe offsets are below the phrase length,
  // the loads then stay within the bytes that a phrase starting at last would cover.
  for (; s + 31 <= last; s += 32) {
    const __m128i lo = lanes(s);
    const __m128i hi = lanes(s + 16);
    if (_mm_movemask_epi8(_mm_or_si128(lo, hi)) == 0) continue;
    // Bit i stands for the start s + i, with the second block in the upper half, so the lowest set
    // bit is the earliest start: 0x00040000 has 18 trailing zeros and gives s + 18.
    const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(lo)) |
                      (static_cast<uint32_t>(_mm_movemask_epi8(hi)) << 16);
    return s + static_cast<std::size_t>(__builtin_ctz(bits));
  }
  // At most 31 starts are left here.
  return s <= last ? NextCandidateScalar(buf, s, last, p) : kNone;
}

// 64 starts at a time.
__attribute__((target("avx2"))) std::size_t NextCandidateAvx2(const uint8_t* buf, std::size_t from,
                                                              std::size_t last,
                                                              const FoldedPhraseFinder::Probes& p) {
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
    // The mask of 32 lanes is an int that is negative when the top lane matches. Going through
    // uint32_t keeps its sign from spreading into the upper half of the 64 bits.
    const auto bits =
        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(lo))) |
        (static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32);
    return s + static_cast<std::size_t>(__builtin_ctzll(bits));
  }
  // Up to 63 starts are left, enough for one more SSE2 block before the scalar loop.
  return s <= last ? NextCandidateSse2(buf, s, last, p) : kNone;
}
#endif

}  // namespace

FoldedPhraseFinder::FoldedPhraseFinder(std::string_view upper_phrase) : phrase_(upper_phrase) {
  // The rarest byte, then the rarest at another place (the same one for a
  // phrase of one character).
  auto rarest = [&](std::size_t skip) {
    // kNone doubles as "nothing chosen yet" and, passed as skip, as "skip nothing", since no index
    // equals it. The strict comparison keeps the earlier place on a tie.
    std::size_t best = kNone;
    for (std::size_t i = 0; i < phrase_.size(); ++i) {
      if (i == skip) continue;
      if (best == kNone || kCommonness[static_cast<uint8_t>(phrase_[i])] <
                               kCommonness[static_cast<uint8_t>(phrase_[best])])
        best = i;
    }
    return best;
  };
  if (phrase_.empty()) return;
  // For "THE CAT" the first probe is the C at 4 (2200) and the second the H at 1 (5000); their
  // values become 0x63 and 0x68.
  const std::size_t first = rarest(kNone);
  // With one character, rarest(first) would find no place and return kNone as an offset.
  const std::size_t second = phrase_.size() > 1 ? rarest(first) : first;
  auto mask = [&](std::size_t at) {
    const auto c = static_cast<uint8_t>(phrase_[at]);
    // Other bytes must match exactly: with the mask 0x20, '[' (0x5B) would also accept '{' (0x7B).
    return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? 0x20 : 0);
  };
  probes_ = Probes{
      first,        second,
      mask(first),  static_cast<uint8_t>(static_cast<uint8_t>(phrase_[first]) | mask(first)),
      mask(second), static_cast<uint8_t>(static_cast<uint8_t>(phrase_[second]) | mask(second))};
#if defined(__x86_64__)
  // Asked at run time, because the AVX2 function is compiled in whether or not the processor can
  // run it.
  use_avx2_ = __builtin_cpu_supports("avx2");
#endif
}

std::size_t FoldedPhraseFinder::NextCandidate(const uint8_t* buf, std::size_t from,
                                              std::size_t last_start) const {
#if defined(__x86_64__)
  if (use_avx2_) return NextCandidateAvx2(buf, from, last_start, probes_);
  return NextCandidateSse2(buf, from, last_start, probes_);
#else
  return NextCandidateScalar(buf, from, last_start, probes_);
#endif
}

// Only the text is folded, not the phrase, so a lower-case a to z in the phrase could never match.
bool FoldedPhraseFinder::MatchesAt(const uint8_t* at) const {
  for (std::size_t i = 0; i < phrase_.size(); ++i) {
    if (Folded(at[i]) != static_cast<uint8_t>(phrase_[i])) return false;
  }
  return true;
}

std::size_t FoldedPhraseFinder::Find(const uint8_t* buf, std::size_t from, std::size_t end) const {
  // This comes before the subtraction, which would wrap around for a range shorter than the
  // phrase. A phrase of 3 bytes in [0, 10) gives last = 7.
  if (phrase_.empty() || end < from + phrase_.size()) return kNone;
  const std::size_t last = end - phrase_.size();
  while (from <= last) {
    const std::size_t at = NextCandidate(buf, from, last);
    if (at == kNone) return kNone;
    if (MatchesAt(buf + at)) return at;
    // Goes on just one byte later, not a phrase length, because a real match may overlap the
    // rejected candidate.
    from = at + 1;
  }
  return kNone;
}

}  // namespace talpa

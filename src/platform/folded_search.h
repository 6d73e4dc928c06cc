#pragma once
// Finding an upper-cased phrase in bytes whose letters a to z count as A to Z
// (the only case change the system knows), the way the fastest search tools
// do: a vector filter on the phrase's two rarest bytes, then a check of the
// few places it lets through.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talpa {

class FoldedPhraseFinder {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The phrase must not be empty.
  explicit FoldedPhraseFinder(std::string_view upper_phrase);

  std::size_t size() const { return phrase_.size(); }
  // The first start in [from, last_start] where the two rarest bytes of the
  // phrase stand, or kNone; buf must hold last_start + size() bytes.
  std::size_t NextCandidate(const uint8_t* buf, std::size_t from, std::size_t last_start) const;
  // Whether the phrase stands at `at` (size() bytes there).
  bool MatchesAt(const uint8_t* at) const;
  // The first start of the phrase in [from, end), or kNone.
  std::size_t Find(const uint8_t* buf, std::size_t from, std::size_t end) const;

  struct Probes {
    std::size_t offset1, offset2;
    uint8_t mask1, value1, mask2, value2;  // a letter's mask 0x20 tests both cases
  };

 private:
  std::string phrase_;
  Probes probes_{};
  bool use_avx2_ = false;
};

}  // namespace talpa

#pragma once
// Finding an upper-cased phrase in bytes whose letters a to z count as A to Z
// (the only case change the system knows), the way the fastest search tools
// do: a vector filter on the phrase's rarest bytes, then a check of the few
// places it lets through.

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
  // The first start of the phrase in [from, end), or kNone.
  std::size_t Find(const uint8_t* buf, std::size_t from, std::size_t end) const;

  // Three bytes of the phrase that the filter tests: where they stand in it,
  // and the mask and value a byte there must give (a letter's mask 0x20 lets
  // both cases through).
  struct Probes {
    std::size_t offset[3];
    uint8_t mask[3], value[3];
  };

 private:
  std::string phrase_;
  Probes probes_{};
  bool third_probe_ = false;
  [[maybe_unused]] bool use_avx2_ = false;  // x86-64 only
};

}  // namespace talpa

#pragma once
// The scrambling scheme of Live Text files, shared by the viewer and the
// talpa-scramble tool.
//
// A scrambled file starts with the marker 0xD1 0xD3. Every later byte except
// CR and LF is the plain byte plus kScrambleOffset (mod 256). The scrambled
// bytes 10, 13 and 26 (LF, CR, DOS end-of-file) must never appear, so the
// plain characters that would become them ('!', '$' and '1') are written as
// the scrambled forms of 0x01, 0x02 and 0x03 instead; descrambling turns those
// three results back into '!', '$' and '1'. Plain 0x01..0x03 cannot be carried.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talpa {

inline constexpr uint8_t kScrambleMarker0 = 0xD1;
inline constexpr uint8_t kScrambleMarker1 = 0xD3;
inline constexpr uint8_t kScrambleOffset = 233;
inline constexpr std::array<uint8_t, 3> kScrambleStandIns{0x01, 0x02, 0x03};
inline constexpr std::array<uint8_t, 3> kScrambleReplacements{'!', '$', '1'};

constexpr uint8_t Descramble(uint8_t byte) {
  if (byte == 10 || byte == 13) return byte;
  const auto plain = static_cast<uint8_t>(byte - kScrambleOffset);
  for (std::size_t i = 0; i < kScrambleStandIns.size(); ++i) {
    if (plain == kScrambleStandIns[i]) return kScrambleReplacements[i];
  }
  return plain;
}

// True when the plain byte survives scrambling and descrambling.
constexpr bool CanScramble(uint8_t plain) {
  for (const uint8_t stand_in : kScrambleStandIns) {
    if (plain == stand_in) return false;
  }
  return true;
}

// The scrambled form of a plain byte (CanScramble must hold).
constexpr uint8_t ScrambleByte(uint8_t plain) {
  if (plain == 10 || plain == 13) return plain;
  for (std::size_t i = 0; i < kScrambleReplacements.size(); ++i) {
    if (plain == kScrambleReplacements[i]) {
      return static_cast<uint8_t>(kScrambleStandIns[i] + kScrambleOffset);
    }
  }
  return static_cast<uint8_t>(plain + kScrambleOffset);
}

bool HasScrambleMarker(std::string_view bytes);
// The scrambled file for a plain text, marker included; nothing when a byte
// cannot be carried (`bad_offset` then names the first such byte).
std::optional<std::string> ScrambleText(std::string_view plain, std::size_t* bad_offset = nullptr);
// The plain text of a scrambled file; nothing when the marker is missing.
std::optional<std::string> DescrambleText(std::string_view scrambled);

}  // namespace talpa

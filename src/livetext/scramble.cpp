/*
 * Converts whole texts in memory to and from the scrambled form with the header's per-byte
 * functions; both directions return an empty optional on failure, never a partly converted text.
 */
#include "livetext/scramble.h"

namespace talpa {

bool HasScrambleMarker(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == kScrambleMarker0 &&
         static_cast<uint8_t>(bytes[1]) == kScrambleMarker1;
}

std::optional<std::string> ScrambleText(std::string_view plain, std::size_t* bad_offset) {
  std::string out;
  out.reserve(plain.size() + 2);
  out.push_back(static_cast<char>(kScrambleMarker0));
  out.push_back(static_cast<char>(kScrambleMarker1));
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto byte = static_cast<uint8_t>(plain[i]);
    // Tested before the byte is written: 0x01 would become 234, the same byte as '!', and would
    // come back as '!'.
    if (!CanScramble(byte)) {
      if (bad_offset) *bad_offset = i;
      return std::nullopt;
    }
    out.push_back(static_cast<char>(ScrambleByte(byte)));
  }
  return out;
}

std::optional<std::string> DescrambleText(std::string_view scrambled) {
  if (!HasScrambleMarker(scrambled)) return std::nullopt;
  std::string out;
  out.reserve(scrambled.size() - 2);
  for (std::size_t i = 2; i < scrambled.size(); ++i) {
    out.push_back(static_cast<char>(Descramble(static_cast<uint8_t>(scrambled[i]))));
  }
  return out;
}

}  // namespace talpa

/*
 * Turns code page 437 text into UTF-8 byte by byte. ASCII passes through, control codes become
 * spaces, and the upper half is looked up as a code point and then encoded.
 */
#include <array>
#include <cstdint>

#include "sound/cp437.h"
#include "sound/speech.h"

namespace talpa::sound {
namespace {

// Writes one to three bytes, so cp must be below 0x10000. For example, 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) {
      out += ' ';  // control codes say nothing
    } else if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      AppendUtf8(out, kCp437UpperHalf[b - 0x80]);
    }
  }
  return out;
}

}  // namespace talpa::sound

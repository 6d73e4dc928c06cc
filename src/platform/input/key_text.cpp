// Typed text in BIOS terms: the characters CP437 has, from UTF-8.
#include "platform/input/key_action.h"
#include "sound/cp437.h"

namespace talpa {
namespace {

// Decodes UTF-8 by hand and turns each code point into its CP437 byte: 0x20 to 0x7E stand for
// themselves, the rest are searched in the upper-half table, where index 5 gives 0x85.
int Cp437FromUnicode(uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp437UpperHalf.size(); ++i) {
    if (kCp437UpperHalf[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

void PushTextInput(std::string_view utf8, KeyboardBuffer& keyboard) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    uint32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      ++i;  // a stray continuation byte
      continue;
    }
    ++i;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++i) {
      // The byte that breaks a sequence is not consumed, so decoding starts afresh there: C3 41
      // drops the C3 and still types A.
      if (i >= utf8.size() || (static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i]) & 0x3F);
    }
    if (!ok) continue;
    const int ch = Cp437FromUnicode(cp);
    // What is pushed is never 0, which would start an extended key.
    if (ch > 0) keyboard.PushChar(static_cast<uint8_t>(ch));
  }
}

}  // namespace talpa

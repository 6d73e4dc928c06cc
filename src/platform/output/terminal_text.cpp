/*
 * Makes text fit for a terminal and sends it to standard error. TerminalSafe walks the bytes once,
 * copies printable ASCII and the sequences Utf8Length accepts, and writes every other byte as
 * \xHH. A newline or tab inside the text is escaped too, so WriteUserLine, which joins two escaped
 * parts and adds its own newline, puts out exactly one line.
 */
#include "platform/output/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace talpa {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(at);
  std::size_t n = 0;
  uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  // Keeps the payload bits of the lead: 5, 4 or 3 of them for n of 2, 3 or 4. E2 82 AC starts with
  // 2 and ends as 0x20AC.
  uint32_t cp = lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 decodes to 0, below its minimum 0x800), surrogates and values
  // past the last code point.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // C1 controls steer terminals as well as C0 ones do.
  if (cp >= 0x80 && cp <= 0x9F) return 0;
  return n;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (const std::size_t n = c >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
    // Steps over one byte, so what follows a broken lead is judged afresh: C3 41 becomes \xc3A.
    ++i;
  }
  return out;
}

void WriteUserLine(std::string_view who, std::string_view line) {
  std::string text = TerminalSafe(who);
  text += ": ";
  text += TerminalSafe(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace talpa

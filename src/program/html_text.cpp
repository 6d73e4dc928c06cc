/*
 * Copies text byte by byte, writing `&`, `<`, `>` and `"` as entities; single quotes pass
 * unchanged, so attributes need double quotes around them.
 */
#include "program/html_text.h"

namespace talpa {

std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

}  // namespace talpa

#pragma once
// Upper case as the system makes it: the letters a to z become A to Z and
// every other byte stays as it is.

#include <cstdint>
#include <string>
#include <string_view>

namespace talpa {

constexpr uint8_t UpperCaseByte(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
}

constexpr char UpperCaseChar(char c) {
  return static_cast<char>(UpperCaseByte(static_cast<uint8_t>(c)));
}

inline std::string UpperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperCaseChar(c);
  return out;
}

}  // namespace talpa

#pragma once
// The system's conversion of a number text: an optional sign, then decimal
// digits or "$" and hexadecimal digits, within the 32-bit range.

#include <cstdint>
#include <optional>
#include <string_view>

namespace talpa {

// Nothing for an empty text, a sign alone, any other character, or a value
// beyond the 32-bit signed range.
std::optional<int32_t> ConvertNumber(std::string_view text);

}  // namespace talpa

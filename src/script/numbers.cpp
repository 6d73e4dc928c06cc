// Numbers and text parameters of a command line.
#include <cstdint>
#include <limits>

#include "script/commands.h"
#include "script/numbers.h"
#include "script/reader.h"
#include "script/script_session.h"

namespace talpa {

namespace {

// Longer tokens are cut to this many characters, sign and "$" included, so "-12345" is read as
// -1234.
constexpr std::size_t kTokenChars = 5;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> ConvertNumber(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < token.size() && token[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == token.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < token.size(); ++i) {
    const int digit = HexDigit(token[i]);
    // HexDigit also accepts letters for decimal text; the comparison with base is what rejects
    // them there.
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    // One above the positive maximum is let through so that -2147483648 can be built before the
    // sign is applied. Stopping here also keeps a long run of digits from overflowing the 64-bit
    // value.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// Reads the parameter at ParsePos and leaves ParsePos at the next one, so successive calls walk
// along the line. For "j10 20" with ParsePos 2, the first call gives 10 and sets 5, the second
// gives 20 and sets 8, and a third gives 0. Two blanks in a row enclose an empty parameter, which
// also reads as 0.
int16_t ReadNumber(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  const std::string_view line = r.CommandLine.view();
  const std::size_t length = line.size();
  std::size_t pos = r.ParsePos == 0 ? 1 : r.ParsePos;  // 1-based
  const std::size_t start = pos;
  while (pos <= length && line[pos - 1] != ' ') ++pos;
  // Exactly one blank is skipped; past the end the position stays just beyond it.
  const std::size_t end = pos <= length ? pos : length + 1;
  r.ParsePos = static_cast<uint8_t>(end + 1);
  std::string_view token;
  if (start <= length) token = line.substr(start - 1, end - start);
  if (token.size() > kTokenChars) token = token.substr(0, kTokenChars);
  // Keeps the low 16 bits instead of limiting the value: "40000" becomes -25536 and "$FFFF"
  // becomes -1. Text that is not a number counts as 0.
  const auto low_bits =
      static_cast<uint16_t>(static_cast<uint32_t>(ConvertNumber(token).value_or(0)));
  return static_cast<int16_t>(low_bits);
}

// The result is a view into CommandLine, so it has to be copied if it is needed after that line
// changes. A position past the end gives an empty view.
std::string_view RestOfLine(const ScriptSession& s, int pos) {
  const std::string_view line = s.script.reader.CommandLine.view();
  if (pos < 1) pos = 1;
  if (static_cast<std::size_t>(pos) > line.size()) return {};
  return line.substr(static_cast<std::size_t>(pos) - 1);
}

}  // namespace talpa

#include <cstring>
#include <string>
#include <vector>

#include "navigation/find.h"
#include "platform/dos_file.h"

namespace talpa {

namespace {

constexpr std::size_t kBlockBytes = 6000;
constexpr std::size_t kLineChars = 100;

// Only the letters a to z change case.
void UpperCaseInPlace(uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t c = bytes[i];
    bytes[i] = static_cast<uint8_t>(c - ((c >= 'a' && c <= 'z') ? 32 : 0));
  }
}

bool Contains(const uint8_t* hay, std::size_t n, std::string_view needle) {
  return ::memmem(hay, n, needle.data(), needle.size()) != nullptr;
}

// Searches whole lines of [begin, end) that start at `begin` and end with LF.
// A hit counts only when it lies within the first 100 characters of its line.
bool SearchCompleteLines(const uint8_t* begin, const uint8_t* end, std::string_view phrase) {
  const uint8_t* from = begin;
  while (from < end) {
    const auto* hit = static_cast<const uint8_t*>(
        ::memmem(from, static_cast<std::size_t>(end - from), phrase.data(), phrase.size()));
    if (!hit) return false;
    const auto* lf =
        static_cast<const uint8_t*>(::memrchr(begin, '\n', static_cast<std::size_t>(hit - begin)));
    const uint8_t* line_start = lf ? lf + 1 : begin;
    if (static_cast<std::size_t>(hit - line_start) + phrase.size() <= kLineChars) return true;
    from = hit + 1;
  }
  return false;
}

}  // namespace

bool ScanLiveTextFile(std::string_view file_name, std::string_view upper_phrase) {
  if (upper_phrase.empty()) return false;
  DosFile file;
  if (!file.Open(file_name)) return false;
  std::vector<uint8_t> block(kBlockBytes);
  // The start of a line that continues from the previous block (its first
  // 100 characters at most), and whether such a line is open.
  std::string carry;
  bool line_open = false;
  for (;;) {
    const std::size_t n = file.Read(block.data(), block.size());
    if (n == 0) break;
    UpperCaseInPlace(block.data(), n);
    const uint8_t* p = block.data();
    const uint8_t* end = p + n;
    if (line_open) {
      const auto* lf = static_cast<const uint8_t*>(std::memchr(p, '\n', n));
      const uint8_t* line_end = lf ? lf : end;
      const std::size_t room = kLineChars - std::min(kLineChars, carry.size());
      carry.append(reinterpret_cast<const char*>(p),
                   std::min(room, static_cast<std::size_t>(line_end - p)));
      if (carry.find(upper_phrase) != std::string::npos) return true;
      if (!lf) continue;
      line_open = false;
      carry.clear();
      p = lf + 1;
    }
    // Complete lines, then the unfinished last line of the block.
    const auto* last_lf =
        static_cast<const uint8_t*>(::memrchr(p, '\n', static_cast<std::size_t>(end - p)));
    const uint8_t* tail = last_lf ? last_lf + 1 : p;
    if (SearchCompleteLines(p, tail, upper_phrase)) return true;
    if (tail < end) {
      carry.assign(reinterpret_cast<const char*>(tail),
                   std::min(kLineChars, static_cast<std::size_t>(end - tail)));
      if (Contains(reinterpret_cast<const uint8_t*>(carry.data()), carry.size(), upper_phrase)) {
        return true;
      }
      line_open = true;
    }
  }
  return false;
}

}  // namespace talpa

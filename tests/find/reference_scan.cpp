// The reading of a Live Text file that Find used before its single-pass
// search, kept as the reference that the search must agree with: blocks of
// 6000 bytes read through the presentation's own files, each upper-cased,
// searched line by line with the start of a line carried across blocks.
// Lines split by the rule of script/language.h: at an LF only once the file
// is known as a Unix file, a DOS file's LFs dropped.
#include "find/reference_scan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/presentation/dos_file.h"
#include "platform/presentation/presentation_root.h"
#include "script/language.h"

namespace talpa::test {

namespace {

constexpr std::size_t kBlockBytes = 6000;
constexpr std::size_t kLineChars = 100;
constexpr std::size_t kReadAheadBytes = 256 * 1024;

// Only the letters a to z change case. Branch-free, so that the compiler
// turns it into vector code: this loop is most of a search's time.
void UpperCaseInPlace(uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t c = bytes[i];
    bytes[i] = static_cast<uint8_t>(c ^ ((static_cast<uint8_t>(c - 'a') < 26u) << 5));
  }
}

// The block with each line end as one LF and the bytes the rule drops left
// out, so that the reading below splits at LF alone; returns its new length.
std::size_t EndLinesWithLf(LineSplitter& splitter, uint8_t* bytes, std::size_t n) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const LineByte kind = splitter.Take(bytes[i]);
    if (kind == LineByte::kDropped) continue;
    bytes[kept++] = kind == LineByte::kEnd ? kLineFeed : bytes[i];
  }
  return kept;
}

// How often a letter stands in ordinary text, in tenths of a percent; other
// characters count as rare, except the blank.
int Commonness(uint8_t c) {
  static constexpr int kLetters[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                       67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  return c == ' ' ? 200 : 0;
}

// A phrase with the character its search looks for first: the rarest one,
// found with memchr, which is far quicker than a general substring search.
struct Needle {
  std::string_view text;
  std::size_t anchor = 0;
  bool use_anchor = false;
};

Needle MakeNeedle(std::string_view phrase) {
  Needle n{phrase};
  int best = 1000;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    const int c = Commonness(static_cast<uint8_t>(phrase[i]));
    if (c < best) {
      best = c;
      n.anchor = i;
    }
  }
  // With only common letters memchr stops too often to pay.
  n.use_anchor = best <= 30;
  return n;
}

const uint8_t* Find(const uint8_t* from, const uint8_t* end, const Needle& needle) {
  const std::string_view text = needle.text;
  if (static_cast<std::size_t>(end - from) < text.size()) return nullptr;
  if (!needle.use_anchor) {
    return static_cast<const uint8_t*>(
        ::memmem(from, static_cast<std::size_t>(end - from), text.data(), text.size()));
  }
  const uint8_t* last_start = end - text.size();
  const auto want = static_cast<uint8_t>(text[needle.anchor]);
  for (const uint8_t* p = from + needle.anchor; p <= last_start + needle.anchor;) {
    p = static_cast<const uint8_t*>(
        std::memchr(p, want, static_cast<std::size_t>(last_start + needle.anchor + 1 - p)));
    if (!p) return nullptr;
    const uint8_t* start = p - needle.anchor;
    if (std::memcmp(start, text.data(), text.size()) == 0) return start;
    ++p;
  }
  return nullptr;
}

// Searches whole lines of [begin, end) that start at `begin` and end with LF.
// A hit counts only when it lies within the first 100 characters of its line.
bool SearchCompleteLines(const uint8_t* begin, const uint8_t* end, const Needle& phrase) {
  const uint8_t* from = begin;
  while (from < end) {
    const uint8_t* hit = Find(from, end, phrase);
    if (!hit) return false;
    const auto* lf =
        static_cast<const uint8_t*>(::memrchr(begin, '\n', static_cast<std::size_t>(hit - begin)));
    const uint8_t* line_start = lf ? lf + 1 : begin;
    if (static_cast<std::size_t>(hit - line_start) + phrase.text.size() <= kLineChars) return true;
    from = hit + 1;
  }
  return false;
}

}  // namespace

bool ReferenceScanLiveTextFile(std::string_view file_name, std::string_view upper_phrase) {
  if (upper_phrase.empty()) return false;
  DosFile file;
  if (!file.Open(*CurrentFolderRoot(), file_name)) return false;
  // Blocks of 6000 bytes, read ahead in larger pieces to save system calls.
  file.SetReadAhead(kReadAheadBytes);
  const Needle needle = MakeNeedle(upper_phrase);
  std::vector<uint8_t> block(kBlockBytes);
  // The start of a line that continues from the previous block (its first
  // 100 characters at most), and whether such a line is open.
  std::string carry;
  bool line_open = false;
  LineSplitter splitter;
  for (;;) {
    std::size_t n = file.Read(block.data(), block.size());
    if (n == 0) break;
    n = EndLinesWithLf(splitter, block.data(), n);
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
    if (SearchCompleteLines(p, tail, needle)) return true;
    if (tail < end) {
      carry.assign(reinterpret_cast<const char*>(tail),
                   std::min(kLineChars, static_cast<std::size_t>(end - tail)));
      if (carry.find(upper_phrase) != std::string::npos) return true;
      line_open = true;
    }
  }
  return false;
}

}  // namespace talpa::test

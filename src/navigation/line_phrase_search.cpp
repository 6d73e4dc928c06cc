#include "navigation/line_phrase_search.h"

#include <algorithm>
#include <cstring>

namespace talpa {

namespace {

// Carried from one piece to the next.
constexpr std::size_t kContextBytes = LinePhraseSearch::kLeadBytes;
constexpr std::size_t kNone = FoldedPhraseFinder::kNone;

}  // namespace

LinePhraseSearch::LinePhraseSearch(std::string_view upper_phrase)
    : phrase_(upper_phrase), finder_(upper_phrase), buffer_(kContextBytes + kPieceBytes) {
  const bool lower_case =
      std::any_of(phrase_.begin(), phrase_.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  possible_ = !phrase_.empty() && phrase_.size() <= kLineChars &&
              phrase_.find('\n') == std::string::npos && !lower_case;
}

void LinePhraseSearch::Restart() {
  kept_ = 0;
  base_ = 0;
  allowed_ = 0;
  line_dead_ = false;
}

std::size_t LinePhraseSearch::RestartAt(uint64_t offset) {
  Restart();
  const auto lead = static_cast<std::size_t>(std::min<uint64_t>(offset, kContextBytes));
  base_ = static_cast<int64_t>(offset - lead);
  allowed_ = static_cast<int64_t>(offset);
  return lead;
}

bool LinePhraseSearch::InFirstCharsOfLine(std::size_t at) const {
  const std::size_t n = phrase_.size();
  if (base_ + static_cast<int64_t>(at + n) <= static_cast<int64_t>(kLineChars)) return true;
  // Its line must have begun within the characters just before it: an LF
  // there. The bytes carried over hold them.
  const std::size_t from = at + n - (kLineChars + 1);
  return std::memchr(buffer_.data() + from, '\n', at - from) != nullptr;
}

bool LinePhraseSearch::Searched(std::size_t n) {
  if (!possible_) return false;
  n = std::min(n, kPieceBytes);
  uint8_t* buf = buffer_.data();
  const std::size_t len = phrase_.size();
  const std::size_t end = kept_ + n;
  // Matches that start in the carried bytes and end in the new ones.
  std::size_t from = kept_ >= len - 1 ? kept_ - (len - 1) : 0;
  if (line_dead_) {
    const auto* lf = static_cast<const uint8_t*>(std::memchr(buf + kept_, '\n', n));
    if (lf) {
      line_dead_ = false;
      allowed_ = base_ + (lf - buf) + 1;
    }
  }
  if (!line_dead_) {
    from =
        static_cast<std::size_t>(std::max<int64_t>(static_cast<int64_t>(from), allowed_ - base_));
  }
  if (!line_dead_ && end >= len) {
    while (from + len <= end) {
      const std::size_t s = finder_.Find(buf, from, end);
      if (s == kNone) break;
      if (InFirstCharsOfLine(s)) return true;
      // This line is past its 100th character: nothing later in it counts.
      const auto* lf = static_cast<const uint8_t*>(std::memchr(buf + s, '\n', end - s));
      if (!lf) {
        line_dead_ = true;
        break;
      }
      from = static_cast<std::size_t>(lf - buf) + 1;
      allowed_ = base_ + static_cast<int64_t>(from);
    }
  }
  const std::size_t keep = std::min(end, kContextBytes);
  std::memmove(buf, buf + end - keep, keep);
  base_ += static_cast<int64_t>(end - keep);
  kept_ = keep;
  return false;
}

bool LinePhraseSearch::SearchText(std::string_view text) {
  Restart();
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), kPieceBytes);
    std::memcpy(Space().data(), text.data(), n);
    text.remove_prefix(n);
    if (Searched(n)) return true;
  }
  return false;
}

bool LinePhraseSearch::SearchTextPart(std::string_view text, std::size_t begin, std::size_t end) {
  if (!possible_ || begin >= text.size()) return false;
  std::size_t at = begin - RestartAt(begin);
  // A match starting before `end` ends before this.
  const std::size_t limit = std::min(text.size(), end + phrase_.size() - 1);
  while (at < limit) {
    const std::size_t n = std::min(limit - at, kPieceBytes);
    std::memcpy(Space().data(), text.data() + at, n);
    at += n;
    if (Searched(n)) return true;
  }
  return false;
}

}  // namespace talpa

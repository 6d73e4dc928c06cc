#include "gfx/words/screen_words.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "sound/speech.h"

namespace talpa {

namespace {

// A script that draws texts in a loop without ever clearing keeps the newest.
constexpr std::size_t kMaxWords = 4096;
constexpr std::size_t kSameLookBack = 512;
// A shadow or a bold stroke: within two pixels, or an eighth of the height
// for large stroke text, whose rounding moves its box a little more.
int SamePlace(int height) {
  return std::max(2, height / 8);
}

// Letters and digits of code page 437: ASCII, the accented letters, the Greek.
bool SaysSomething(std::string_view cp437) {
  return std::any_of(cp437.begin(), cp437.end(), [](char c) {
    const auto b = static_cast<uint8_t>(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
           (b >= 0x80 && b <= 0xA5) || (b >= 0xE0 && b <= 0xEB);
  });
}

// The same for UTF-8: an ASCII letter or digit, or a letter of Latin or Greek.
bool Utf8SaysSomething(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
    // Lead bytes of U+00C0..U+07FF; box drawing and blocks lead with 0xE2.
    if (b >= 0xC3 && b <= 0xDF) return true;
  }
  return false;
}

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

WordBox Union(const WordBox& a, const WordBox& b) {
  return {std::min(a.min_x, b.min_x), std::max(a.max_x, b.max_x), std::min(a.min_y, b.min_y),
          std::max(a.max_y, b.max_y)};
}

}  // namespace

std::string WordsUtf8(std::string_view cp437) {
  return Trimmed(sound::Cp437ToUtf8(cp437));
}

void ScreenWords::Add(std::string_view text, const WordBox& box, int height, WordKind kind) {
  if (box.Empty()) return;
  // One character at a time along a row: the word grows.
  if (!words_.empty()) {
    ScreenWord& last = words_.back();
    if (last.kind == kind && last.box.min_y == box.min_y && last.box.max_y == box.max_y &&
        box.min_x > last.box.min_x && box.min_x <= last.box.max_x + 1 && text.size() == 1) {
      const std::string more = sound::Cp437ToUtf8(text);
      // The row so far stays as drawn, blanks included, until it says something.
      last.text += more;
      last.box = Union(last.box, box);
      Grow(last.box);
      return;
    }
  }
  const bool single = text.size() == 1;
  if (!single && !SaysSomething(text)) return;
  std::string utf8 = single ? sound::Cp437ToUtf8(text) : WordsUtf8(text);
  if (utf8.empty()) return;
  // A shadow, a bold stroke or a redrawn frame follows soon after: the newest
  // texts are looked at, not all of a screen that is never cleared.
  const std::size_t from = words_.size() > kSameLookBack ? words_.size() - kSameLookBack : 0;
  for (auto it = words_.begin() + static_cast<std::ptrdiff_t>(from); it != words_.end(); ++it) {
    ScreenWord& w = *it;
    // The places first: comparing texts is the dearer test.
    const int near = SamePlace(std::max(w.height, height));
    if (std::abs(w.box.min_x - box.min_x) <= near && std::abs(w.box.min_y - box.min_y) <= near &&
        w.kind == kind && w.text == utf8) {
      w.box = Union(w.box, box);
      Grow(w.box);
      return;
    }
  }
  DropOldest();
  words_.push_back({std::move(utf8), box.min_x, box.min_y, height, box, kind, next_order_++});
  Grow(box);
}

// At the cap the oldest quarter goes at once, so that a script drawing texts
// without end pays for it once in a thousand texts, not at each.
void ScreenWords::DropOldest() {
  if (words_.size() < kMaxWords) return;
  words_.erase(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(kMaxWords / 4));
}

void ScreenWords::Grow(const WordBox& box) {
  bounds_ = bounds_.Empty() ? box : Union(bounds_, box);
  smallest_w_ = std::min(smallest_w_, box.max_x - box.min_x);
  smallest_h_ = std::min(smallest_h_, box.max_y - box.min_y);
}

void ScreenWords::Cover(const WordBox& area) {
  if (area.Empty() || words_.empty()) return;
  // Most drawings are far from every text or too small to hold one: the
  // bounds (never smaller than what is kept) say so without a look at each.
  if (area.max_x < bounds_.min_x || area.min_x > bounds_.max_x || area.max_y < bounds_.min_y ||
      area.min_y > bounds_.max_y || area.max_x - area.min_x < smallest_w_ ||
      area.max_y - area.min_y < smallest_h_) {
    return;
  }
  std::erase_if(words_, [&](const ScreenWord& w) { return w.box.Within(area); });
}

void ScreenWords::Clear() {
  words_.clear();
  bounds_ = {};
  smallest_w_ = smallest_h_ = INT_MAX;
}

std::vector<ScreenWord> ScreenWords::Inside(const WordBox& area) const {
  std::vector<ScreenWord> inside;
  for (const ScreenWord& w : words_) {
    if (w.box.Within(area)) inside.push_back(w);
  }
  return inside;
}

void ScreenWords::Restore(const std::vector<ScreenWord>& saved) {
  for (const ScreenWord& w : saved) {
    const auto at =
        std::lower_bound(words_.begin(), words_.end(), w.order,
                         [](const ScreenWord& a, uint64_t order) { return a.order < order; });
    if (at != words_.end() && at->order == w.order) continue;
    words_.insert(at, w);
    Grow(w.box);
  }
  DropOldest();
}

std::string ScreenWords::Lines() const {
  std::string out;
  for (const ScreenWord& w : words_) {
    if (w.kind != WordKind::kText) continue;
    std::string line = Trimmed(w.text);
    if (!Utf8SaysSomething(line)) continue;
    out += line;
    out += '\n';
  }
  return out;
}

void ScreenWords::SetHighlight(std::string_view item, bool tell) {
  if (item == highlight_) return;
  highlight_ = item;
  if (tell && !highlight_.empty() && listener.highlight) listener.highlight(highlight_);
}

void ScreenWords::MarkPrompt(const WordBox& area, std::string_view cp437) {
  for (ScreenWord& w : words_) {
    if (w.box.Within(area)) w.kind = WordKind::kPrompt;
  }
  pending_status_ = WordsUtf8(cp437);
}

void ScreenWords::SetPrompt(std::string_view cp437) {
  pending_box_ = WordsUtf8(cp437);
}

void ScreenWords::PromptWaits() {
  if (pending_box_.empty() && pending_status_.empty()) return;
  const std::string told = pending_box_.empty() || pending_status_.empty()
                               ? pending_box_ + pending_status_
                               : pending_box_ + " " + pending_status_;
  pending_box_.clear();
  pending_status_.clear();
  if (listener.prompt) listener.prompt(told);
}

void ScreenWords::ScreenStarted(std::string_view screen_name) const {
  if (listener.screen_started) listener.screen_started(screen_name);
}

void ScreenWords::ScreenDrawn(std::string_view screen_name) const {
  if (listener.screen_drawn) listener.screen_drawn(screen_name);
}

void ScreenWords::Input(std::string_view what) const {
  if (listener.input && !what.empty()) listener.input(what);
}

}  // namespace talpa

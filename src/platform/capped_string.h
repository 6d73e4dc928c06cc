#pragma once
// A string with a fixed maximum length that cuts silently, as the system's
// length-prefixed strings do.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace talpa {

template <std::size_t N>
class CappedString {
 public:
  static constexpr std::size_t kMax = N;

  CappedString() = default;
  CappedString(std::string_view text) { Assign(text); }  // NOLINT: implicit on purpose
  CappedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  void Assign(std::string_view text) {
    // A fresh string, not assign(): gcc 12 warns falsely about overlap there.
    text_ = std::string(text.data(), std::min(text.size(), N));
  }
  // Appends one character; a full string drops it.
  void Push(char c) {
    if (text_.size() < N) text_.push_back(c);
  }
  void Append(std::string_view text) { Assign(text_ + std::string(text)); }
  void PopBack() {
    if (!text_.empty()) text_.pop_back();
  }
  void Clear() { text_.clear(); }

  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  bool full() const { return text_.size() >= N; }
  char operator[](std::size_t i) const { return text_[i]; }
  // 1-based character access as the system counts; 0 past the end.
  char At1(std::size_t pos) const {
    return pos >= 1 && pos <= text_.size() ? text_[pos - 1] : '\0';
  }

  operator std::string_view() const { return text_; }  // NOLINT
  friend bool operator==(const CappedString& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

}  // namespace talpa

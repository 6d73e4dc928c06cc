#pragma once
// The words on the screen, kept as the screen is drawn: each text the kit
// draws, at its place, in UTF-8. A text goes when the screen is cleared, the
// mode changes, or a later drawing covers its whole box; a save-under that is
// put back brings its words back. Readers (the transcript, the export, reading
// aloud, the page's live region) take them from here, never from pixels.

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace talpa {

// An inclusive box in screen pixels.
struct WordBox {
  int min_x = 0, max_x = -1, min_y = 0, max_y = -1;
  bool Empty() const { return min_x > max_x || min_y > max_y; }
  bool Within(const WordBox& outer) const {
    return min_x >= outer.min_x && max_x <= outer.max_x && min_y >= outer.min_y &&
           max_y <= outer.max_y;
  }
};

enum class WordKind : uint8_t {
  kText,    // drawn by the presentation or a box of the player
  kPrompt,  // the status line's prompt
};

struct ScreenWord {
  std::string text;  // UTF-8, without leading or trailing blanks
  int x = 0, y = 0;  // the top-left corner of its box
  int height = 0;    // the font's height in pixels
  WordBox box;
  WordKind kind = WordKind::kText;
  uint64_t order = 0;  // drawing order, kept when words come back from a save
};

// Who hears of the words as they change: the program sets these; any unset
// one is not called.
struct WordsListener {
  std::function<void(std::string_view screen_name)> screen_started;
  std::function<void(std::string_view screen_name)> screen_drawn;
  std::function<void(std::string_view item)> highlight;  // the menu's highlight moved
  std::function<void(std::string_view prompt)> prompt;   // a prompt waits
  std::function<void(std::string_view what)> input;      // what was typed or chosen
};

class ScreenWords {
 public:
  // `text` in code page 437. Blank text, and text without a letter or digit
  // (rules, frames), says nothing and is not kept. The same text drawn again
  // within two pixels of itself (a shadow, bold strokes) is kept once; a
  // text drawn straight on after the last one on its row (one character at a
  // time) joins it.
  void Add(std::string_view text, const WordBox& box, int height, WordKind kind = WordKind::kText);
  // Drops every text whose whole box lies inside `area`.
  void Cover(const WordBox& area);
  void Clear();

  // The texts whose whole box lies inside `area`, for a save-under of it.
  std::vector<ScreenWord> Inside(const WordBox& area) const;
  // Puts saved texts back in their drawing order.
  void Restore(const std::vector<ScreenWord>& saved);

  const std::vector<ScreenWord>& words() const { return words_; }
  // The texts of the screen in drawing order, one a line, prompts left out.
  std::string Lines() const;

  // The menu's highlighted item (empty: no menu open or no item under the
  // pointer); tells the listener when it changes.
  void SetHighlight(std::string_view item, bool tell = true);
  const std::string& highlight() const { return highlight_; }

  // The texts inside `area` become the status line's prompt, and `cp437` the
  // status part of the prompt told once input is next waited for.
  void MarkPrompt(const WordBox& area, std::string_view cp437);
  // A message box's lines: the part of the prompt before the status line.
  void SetPrompt(std::string_view cp437);
  // Input is waited for: the prompt set since the last wait is told.
  void PromptWaits();

  // Events for the listener, from the floors that know of them.
  void ScreenStarted(std::string_view screen_name) const;
  void ScreenDrawn(std::string_view screen_name) const;
  void Input(std::string_view what) const;

  WordsListener listener;

 private:
  void Grow(const WordBox& box);
  void DropOldest();
  std::vector<ScreenWord> words_;
  // Bounds of what has been kept since the last clear: the union of the
  // boxes, the narrowest and the lowest.
  WordBox bounds_;
  int smallest_w_ = INT_MAX, smallest_h_ = INT_MAX;
  std::string highlight_;
  // Told at the next wait: a message box's lines, then the status line.
  std::string pending_box_, pending_status_;
  uint64_t next_order_ = 1;
};

// Code page 437 text in UTF-8, control codes as blanks, ends trimmed.
std::string WordsUtf8(std::string_view cp437);

}  // namespace talpa

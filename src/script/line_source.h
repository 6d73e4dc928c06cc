#pragma once
// A script file's lines one at a time, with a few lines of lookahead, read
// through a small block: a file of any size costs the same memory. What
// --check reads a script with; the lines are those SplitScriptLines makes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/presentation/dos_file.h"
#include "script/language.h"

namespace talpa {

class ScriptLineSource {
 public:
  // False when the name cannot be opened as a regular file through `root`.
  bool Open(PresentationRoot& root, std::string_view dos_name);
  // The line `ahead` lines after the current one (0: the current line), or
  // nullptr past the end of the script. The lines up to it are held, so
  // callers look a few lines ahead only.
  const ScriptLine* Peek(std::size_t ahead = 0);
  // Moves `count` lines on (as far as the end).
  void Advance(std::size_t count = 1);
  // Moves past the current line and the lines its command reads itself
  // (LinesTaken's rule; a te block is skipped a line at a time).
  void SkipCommand();
  // The 1-based number of the current line.
  std::size_t number() const { return number_; }
  // The current line is the script's last, a tone line the player never
  // sounds: nothing follows it that the reader takes.
  bool AtSilentLastTone() {
    const ScriptLine* line = Peek(0);
    return line && !line->text.empty() && line->text[0] == 'S' && !line->bytes_after && !Peek(1);
  }

 private:
  bool ReadLine(ScriptLine& line);
  bool NextByte(uint8_t& byte);

  DosFile file_;
  std::array<uint8_t, 16384> block_{};
  std::size_t block_pos_ = 0;
  std::size_t block_fill_ = 0;
  int64_t bytes_left_ = 0;  // the player's 32-bit count: the first 2^31 - 1 bytes
  LineSplitter splitter_;
  bool ended_ = true;
  std::deque<ScriptLine> ahead_;
  std::size_t number_ = 1;
};

}  // namespace talpa

/*
 * Bytes come from the file through a fixed block, are sorted into lines by the splitter, and wait
 * in a queue whose front is the current line. Peek fills that queue on demand, while Advance and
 * SkipCommand consume it through Peek and so stop quietly at the end. Open has to come first,
 * because it resets the state they all share.
 */
#include "script/line_source.h"

#include <algorithm>
#include <limits>

namespace talpa {

bool ScriptLineSource::Open(PresentationRoot& root, std::string_view dos_name) {
  ahead_.clear();
  number_ = 1;
  block_pos_ = block_fill_ = 0;
  splitter_ = {};
  ended_ = !file_.Open(root, dos_name);
  bytes_left_ = ended_ ? 0 : std::min<int64_t>(file_.Size(), std::numeric_limits<int32_t>::max());
  return !ended_;
}

bool ScriptLineSource::NextByte(uint8_t& byte) {
  if (block_pos_ == block_fill_) {
    if (bytes_left_ <= 0) return false;
    const std::size_t want = static_cast<std::size_t>(
        std::min<int64_t>(bytes_left_, static_cast<int64_t>(block_.size())));
    block_fill_ = file_.Read(block_.data(), want);
    block_pos_ = 0;
    // A short read (the file shrank, or failed) ends the script there.
    bytes_left_ = block_fill_ == 0 ? 0 : bytes_left_ - static_cast<int64_t>(block_fill_);
    if (block_fill_ == 0) return false;
  }
  byte = block_[block_pos_++];
  return true;
}

bool ScriptLineSource::ReadLine(ScriptLine& line) {
  line = {};
  if (ended_) return false;
  uint8_t byte = 0;
  while (NextByte(byte)) {
    switch (splitter_.Take(byte)) {
      case LineByte::kEnd:
        // A Unix LF counts as having something after it even at the end of the file, because the
        // player's reader then still has one empty line to read.
        line.bytes_after = block_pos_ < block_fill_ || bytes_left_ > 0 || splitter_.EndedByUnixLf();
        return true;
      case LineByte::kDropped:
        break;
      case LineByte::kPart:
        if (line.text.size() < static_cast<std::size_t>(kScriptLineChars)) {
          line.text.push_back(static_cast<char>(byte));
        }
        // Counts characters beyond the cap too, so length can exceed text.size().
        ++line.length;
        break;
    }
  }
  ended_ = true;
  file_.Close();
  // A last line without its CR counts when it holds anything.
  return line.length > 0;
}

const ScriptLine* ScriptLineSource::Peek(std::size_t ahead) {
  while (ahead_.size() <= ahead) {
    ScriptLine line;
    if (!ReadLine(line)) return nullptr;
    ahead_.push_back(std::move(line));
  }
  return &ahead_[ahead];
}

void ScriptLineSource::Advance(std::size_t count) {
  for (; count > 0 && Peek(0); --count) {
    ahead_.pop_front();
    ++number_;
  }
}

void ScriptLineSource::SkipCommand() {
  const ScriptLine* line = Peek(0);
  if (!line) return;
  const LinesRead read = LinesReadBy(*line);
  Advance(1 + read.fixed);
  if (!read.through_block_end) return;
  while (const ScriptLine* next = Peek(0)) {
    // Compared before Advance, which pops the line that next points to.
    const bool block_end = next->text == kTextBlockEnd;
    Advance(1);
    if (block_end) break;
  }
}

}  // namespace talpa

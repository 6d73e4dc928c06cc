// The script file through its 16384-byte buffer: opening, closing, giving the
// buffer away and back, and splitting the bytes into lines.
#include "script/reader.h"
#include "script/language.h"

#include <algorithm>
#include <limits>
#include <new>

#include "script/script_session.h"
#include "ui/messages.h"

namespace talpa {

namespace {

constexpr uint16_t kFullBuffer = kScriptBufferSize;

bool AllocateBuffer(ReaderState& r) {
  if (r.buffer_allocated) return true;
  try {
    r.ScriptBuffer.assign(kScriptBufferSize, 0);
  } catch (const std::bad_alloc&) {
    r.ScriptBuffer.clear();
    return false;
  }
  r.buffer_allocated = true;
  return true;
}

void FreeBuffer(ReaderState& r) {
  r.ScriptBuffer.clear();
  r.ScriptBuffer.shrink_to_fit();
  r.buffer_allocated = false;
}

// Fills the buffer with `count` bytes from `offset`, and remembers the byte
// before them for the line-end rule.
void FillBuffer(ReaderState& r, int64_t offset, std::size_t count) {
  r.byte_before_buffer = 0;
  if (offset > 0) {
    r.ScriptFile.Seek(offset - 1);
    if (r.ScriptFile.Read(&r.byte_before_buffer, 1) != 1) r.byte_before_buffer = 0;
  }
  r.ScriptFile.Seek(offset);
  const std::size_t got = r.ScriptFile.Read(r.ScriptBuffer.data(), count);
  r.buffer_fill = static_cast<uint16_t>(got);
}

// Reads the next block of the file; a short read leaves the rest unusable.
void ReadBlock(ReaderState& r) {
  r.buffer_offset = r.file_size - std::max<int64_t>(r.BytesLeft + 1, 0);
  FillBuffer(r, r.buffer_offset, kScriptBufferSize);
}

}  // namespace

void OpenScript(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  DiscardStatus(s);
  // A new file's bytes are not in the buffer, so a replay cannot go on.
  r.LoopMode = false;
  r.line_ends = LineEnds::kUndecided;
  r.twin_lf_pending = false;
  const bool opened = r.ScriptFile.Open(s.platform, r.ScreenName.view());
  const bool allocated = AllocateBuffer(r);
  r.buffer_fill = 0;
  r.buffer_offset = 0;
  if (!opened || !allocated) {
    // No memory for the buffer: the screen plays as an empty script.
    r.BytesLeft = 0;
    r.file_size = 0;
    return;
  }
  // The byte count is 32 bits: a larger file is read as its first 2^31 - 1
  // bytes, and every position is reckoned from that size.
  r.file_size = std::min<int64_t>(r.ScriptFile.Size(), std::numeric_limits<int32_t>::max());
  r.BytesLeft = static_cast<int32_t>(r.file_size);
  r.BufferPos = kFullBuffer;
  r.ScriptFile.Seek(0);
  r.CommandLine = "  ";
  GfxSetColor(s.gfx, 15);
}

void CloseScript(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  r.ScriptFile.Close();
  if (r.buffer_allocated) FreeBuffer(r);
}

void ReleaseScriptBuffer(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  if (r.buffer_allocated) FreeBuffer(r);
}

void ReclaimScriptBuffer(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  if (!r.buffer_allocated && !AllocateBuffer(r)) {
    r.BytesLeft = 0;
    return;
  }
  if (r.LoopMode) {
    // A replay needs the block it was replaying: read that block again and
    // keep the place within it.
    FillBuffer(r, r.buffer_offset, r.buffer_fill);
    return;
  }
  r.ScriptFile.Seek(r.file_size - std::clamp<int64_t>(r.BytesLeft, 0, r.file_size));
  r.BufferPos = kFullBuffer;
}

void ReadLine(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  r.CommandLine.Clear();
  if (r.BytesLeft <= 0) return;
  if (r.twin_lf_pending) {
    r.twin_lf_pending = false;
    r.BytesLeft = 0;
    return;
  }
  if (r.line_budget_on) {
    if (r.line_budget == 0) {
      r.BytesLeft = 0;
      r.LoopMode = false;
      return;
    }
    --r.line_budget;
  }
  if (!r.buffer_allocated) ReclaimScriptBuffer(s);
  if (!r.buffer_allocated) return;
  for (;;) {
    ++r.BufferPos;
    if (!r.LoopMode) --r.BytesLeft;
    if (r.LoopMode && r.BufferPos > r.buffer_fill) {
      // The replay ran past the held bytes without meeting its l line again
      // (the line began in an earlier block): the loop ends there. Wrapping
      // a full block instead would replay it forever without a poll.
      r.LoopMode = false;
      r.BufferPos = r.loop_resume_pos;
      return;
    }
    if (r.BufferPos > kFullBuffer) {
      ReadBlock(r);
      r.BufferPos = 1;
    }
    if (r.BufferPos > r.buffer_fill) {
      // The file ended early (it shrank, or a read failed): the script ends.
      r.BytesLeft = 0;
      return;
    }
    const uint8_t byte = r.ScriptBuffer[r.BufferPos - 1];
    const uint8_t previous =
        r.BufferPos >= 2 ? r.ScriptBuffer[r.BufferPos - 2] : r.byte_before_buffer;
    const LineByte kind = ClassifyLineByte(byte, previous, r.line_ends);
    if (kind == LineByte::kEnd) {
      if (r.BytesLeft <= 0 && !r.LoopMode && byte == kLineFeed) {
        r.BytesLeft = 1;
        r.twin_lf_pending = true;
      }
      return;
    }
    if (kind == LineByte::kPart) r.CommandLine.Push(static_cast<char>(byte));
    if (r.BytesLeft <= 0) return;
  }
}

}  // namespace talpa

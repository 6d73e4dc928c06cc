// The 9000-byte window onto the file and the line movements within it.
#include <algorithm>
#include <cstring>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

constexpr uint8_t kLf = 10;

void FillSpaces(LiveTextState& st, int32_t from, int32_t count) {
  if (count <= 0) return;
  std::memset(st.TextBuf.data() + from, ' ', static_cast<std::size_t>(count));
}

// The file's end lies in TextBuf after `bytes` bytes were read from BufStart.
// An empty file reads as one empty line, so that every scan has a byte to stand on.
void SetEndInBuffer(LiveTextState& st, std::size_t bytes) {
  if (bytes == 0) {
    st.TextBuf[0] = kLf;
    st.LastIndex = 0;
  } else {
    st.LastIndex = static_cast<uint16_t>(bytes - 1);
  }
}

// Start of the line that ends just before `start` (or of the line holding
// start - 1 when that byte is not a line end).
int32_t PreviousLineStart(const LiveTextState& st, int32_t start) {
  int32_t j = start - 2;
  while (j >= 0 && st.TextBuf[static_cast<std::size_t>(j)] != kLf) --j;
  return j + 1;
}

// TopPos for a window whose first row begins at `start`.
int32_t TopPosFor(int32_t start) {
  return start >= 1 ? start - 1 : 0;
}

}  // namespace

int32_t ScanEnd(const LiveTextState& st) {
  return st.LastIndex == kEndNotInBuffer ? kLastTextSlot : st.LastIndex;
}

int32_t FirstRowStart(const LiveTextState& st) {
  const int32_t top = std::clamp(st.TopPos, 0, ScanEnd(st));
  return st.TextBuf[static_cast<std::size_t>(top)] == kLf ? top + 1 : top;
}

void LoadStart(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  st.MoreAfter = true;
  st.BufStart = 0;
  st.TextFile.Seek(0);
  st.LastIndex = kEndNotInBuffer;
  FillSpaces(st, 0, kTextBufSize);
  const std::size_t n = st.TextFile.Read(st.TextBuf.data(), kTextBufSize);
  st.ChunkLen = static_cast<uint16_t>(n);
  if (n < static_cast<std::size_t>(kTextBufSize)) {
    st.MoreAfter = false;
    SetEndInBuffer(st, n);
  }
  st.TopPos = 0;
}

void LoadEnd(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  const int64_t size = st.TextFile.Size();
  st.BufStart = size > kTextBufSize - 1 ? size - kTextBufSize : 0;
  st.TextFile.Seek(st.BufStart);
  FillSpaces(st, 0, kTextBufSize);
  const std::size_t n = st.TextFile.Read(st.TextBuf.data(), kTextBufSize);
  st.ChunkLen = static_cast<uint16_t>(n);
  SetEndInBuffer(st, n);
  st.MoreAfter = false;
  st.TopPos = st.LastIndex;
  if (st.TextBuf[st.LastIndex] == kLf && st.TopPos > 0) --st.TopPos;
}

void RefillForward(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  if (!st.MoreAfter) return;
  const int64_t remaining = st.TextFile.Size() - st.BufStart - kLastTextSlot;
  if (remaining < 1) {
    // The file shrank while open: what the buffer holds is all there is.
    st.MoreAfter = false;
    st.LastIndex = kLastTextSlot;
    st.ChunkLen = 0;
    FlushInput(s);
    return;
  }
  const auto chunk = static_cast<int32_t>(std::min<int64_t>(remaining, kRefillBytes));
  std::memmove(st.TextBuf.data(), st.TextBuf.data() + chunk - 1,
               static_cast<std::size_t>(kTextBufSize - chunk));
  FillSpaces(st, kTextBufSize - 1 - chunk, chunk);
  // The first byte read is the one that stood at index 8998, read again.
  st.TextFile.Seek(st.BufStart + kLastTextSlot);
  st.TextFile.Read(st.TextBuf.data() + kTextBufSize - 1 - chunk, static_cast<std::size_t>(chunk));
  st.ChunkLen = static_cast<uint16_t>(chunk);
  FlushInput(s);
  if (chunk < kRefillBytes) {
    st.MoreAfter = false;
    st.LastIndex = kLastTextSlot;
  }
  st.BufStart += chunk - 1;
  st.TopPos = std::max(0, st.TopPos - (chunk - 1));
}

void RefillBackward(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  if (st.BufStart < 1) return;
  const auto chunk = static_cast<int32_t>(std::min<int64_t>(st.BufStart, kRefillBytes));
  st.ChunkLen = static_cast<uint16_t>(chunk);
  st.MoreAfter = true;
  st.LastIndex = kEndNotInBuffer;
  std::memmove(st.TextBuf.data() + chunk, st.TextBuf.data(),
               static_cast<std::size_t>(kTextBufSize - chunk));
  FillSpaces(st, 0, chunk);
  st.BufStart -= chunk;
  st.TextFile.Seek(st.BufStart);
  st.TextFile.Read(st.TextBuf.data(), static_cast<std::size_t>(chunk));
  FlushInput(s);
  st.TopPos = std::min(st.TopPos + chunk, kLastTextSlot);
}

void LineDown(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  const int32_t end = ScanEnd(st);
  int32_t p = std::clamp(st.TopPos, 0, end);
  if (st.TextBuf[static_cast<std::size_t>(p)] == kLf && p < end) ++p;
  while (p < end && st.TextBuf[static_cast<std::size_t>(p)] != kLf) ++p;
  st.TopPos = p;
}

// Counts the line above the window by line ends, so that empty lines are
// single steps in LF-only and CR LF files alike.
void LineUp(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  const int32_t start = FirstRowStart(st);
  if (start <= 0) return;
  st.TopPos = TopPosFor(PreviousLineStart(st, start));
}

void ClampToEnd(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  st.AtEnd = false;
  const int32_t end = ScanEnd(st);
  st.TopPos = std::clamp(st.TopPos, 0, end);
  int32_t p = FirstRowStart(st);
  for (int r = 0; r < st.Rows; ++r) {
    while (p < end && st.TextBuf[static_cast<std::size_t>(p)] != kLf) ++p;
    ++p;
  }
  // Without the file's end in the buffer the window may run into the buffer's
  // end; its remaining rows stay empty until the window moves on.
  if (st.LastIndex == kEndNotInBuffer) return;
  if (p >= st.LastIndex) st.AtEnd = true;
  if (p <= st.LastIndex) return;
  // The text ends inside the window: show its last Rows lines.
  int32_t start = st.LastIndex + 1;
  for (int r = 0; r < st.Rows && start > 0; ++r) start = PreviousLineStart(st, start);
  st.TopPos = TopPosFor(start);
}

}  // namespace talpa

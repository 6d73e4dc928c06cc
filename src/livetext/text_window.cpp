// The 9000-byte window onto the file and the line movements within it.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

constexpr uint8_t kLf = 10;
constexpr uint8_t kCr = 13;
constexpr std::size_t kDecideBlock = 64 * 1024;

// The line rule on `count` bytes, in place and keeping their places, so that
// every scan of the viewer splits at LF alone: a CR that ends a line becomes
// that LF (a CR LF pair keeps its CR, never shown), and an LF that ends no
// line (a DOS file's lone LF) becomes a CR. `previous` and `after` are the
// file's bytes around them (0 outside the file).
void ApplyLineRule(LineEnds ends, uint8_t* bytes, std::size_t count, uint8_t previous,
                   uint8_t after) {
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    const uint8_t next = i + 1 < count ? bytes[i + 1] : after;
    if (byte == kCr && next != kLf) bytes[i] = kLf;
    if (byte == kLf && previous != kCr && ends == LineEnds::kDos) bytes[i] = kCr;
    previous = byte;
  }
}

// Reads up to `count` bytes from `offset` into TextBuf at `to`, the rule
// applied; the bytes on either side come in the same read.
std::size_t ReadText(LiveTextState& st, int64_t offset, int32_t to, std::size_t count) {
  std::array<uint8_t, kTextBufSize + 2> raw{};
  count = std::min(count, static_cast<std::size_t>(kTextBufSize));
  const std::size_t lead = offset > 0 ? 1 : 0;
  st.TextFile.Seek(offset - static_cast<int64_t>(lead));
  const std::size_t got = st.TextFile.Read(raw.data(), lead + count + 1);
  const std::size_t n = got > lead ? std::min(count, got - lead) : 0;
  std::memcpy(st.TextBuf.data() + to, raw.data() + lead, n);
  const uint8_t previous = lead > 0 && got > 0 ? raw[0] : 0;
  const uint8_t after = got > lead + n ? raw[lead + n] : 0;
  ApplyLineRule(st.line_ends, st.TextBuf.data() + to, n, previous, after);
  return n;
}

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

void DecideLineEnds(LiveTextState& st) {
  st.line_ends = LineEnds::kUnix;
  std::vector<uint8_t> block(kDecideBlock);
  st.TextFile.Seek(0);
  for (;;) {
    const std::size_t n = st.TextFile.Read(block.data(), block.size());
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (block[i] == kCr) st.line_ends = LineEnds::kDos;
      if (block[i] == kCr || block[i] == kLf) return;
    }
  }
}

int32_t ScanEnd(const LiveTextState& st) {
  return st.LastIndex == kEndNotInBuffer ? kLastTextSlot : st.LastIndex;
}

int32_t FirstRowStart(const LiveTextState& st) {
  const int32_t top = std::clamp(st.TopPos, 0, ScanEnd(st));
  return st.TextBuf[static_cast<std::size_t>(top)] == kLf ? top + 1 : top;
}

void LoadStart(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  st.paged_top = -1;
  st.MoreAfter = true;
  st.BufStart = 0;
  st.LastIndex = kEndNotInBuffer;
  FillSpaces(st, 0, kTextBufSize);
  const std::size_t n = ReadText(st, 0, 0, kTextBufSize);
  st.ChunkLen = static_cast<uint16_t>(n);
  if (n < static_cast<std::size_t>(kTextBufSize)) {
    st.MoreAfter = false;
    SetEndInBuffer(st, n);
  }
  st.TopPos = 0;
}

void LoadEnd(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  st.paged_top = -1;
  const int64_t size = st.TextFile.Size();
  st.BufStart = size > kTextBufSize - 1 ? size - kTextBufSize : 0;
  FillSpaces(st, 0, kTextBufSize);
  const std::size_t n = ReadText(st, st.BufStart, 0, kTextBufSize);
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
  ReadText(st, st.BufStart + kLastTextSlot, kTextBufSize - 1 - chunk,
           static_cast<std::size_t>(chunk));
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
  ReadText(st, st.BufStart, 0, static_cast<std::size_t>(chunk));
  FlushInput(s);
  st.TopPos = std::min(st.TopPos + chunk, kLastTextSlot);
}

void LineDown(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  st.paged_top = -1;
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
  st.paged_top = -1;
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

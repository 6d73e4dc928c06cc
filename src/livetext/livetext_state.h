#pragma once
// State of the Live Text viewer: one record for one call of LiveText.

#include <array>
#include <cstdint>

#include "platform/capped_string.h"
#include "platform/presentation/dos_file.h"
#include "script/language.h"

namespace talpa {

inline constexpr int32_t kTextBufSize = 9000;
// LastIndex while the file's end is not in TextBuf.
inline constexpr uint16_t kEndNotInBuffer = 20000;
// A forward refill leaves text in 0..8998; index 8999 holds no text.
inline constexpr int32_t kLastTextSlot = kTextBufSize - 2;
inline constexpr int32_t kRefillBytes = 3000;
inline constexpr int32_t kRefillForwardAbove = 6000;
inline constexpr int32_t kRefillBackwardBelow = 2000;
inline constexpr int kMaxShownChars = 100;

struct LiveTextState {
  int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  CappedString<255> FileName;
  CappedString<255> Phrase;
  uint8_t Speed = 0;
  bool ShowHints = false;
  int wheel_lines = 0;  // lines the wheel still scrolls: positive up, negative down
  DosFile TextFile;
  std::array<uint8_t, kTextBufSize> TextBuf{};
  // File offset of TextBuf[0]; 64 bits so that files past 2 GiB stay sound.
  int64_t BufStart = 0;
  int32_t TopPos = 0;
  // The file offset of TopPos after a page down that stepped back from an
  // empty line onto the LF before it; -1 when TopPos has moved since. In an
  // LF-only file that LF is also where a line movement stops, and only this
  // tells that the window's first row (the empty line) is a whole row to page over.
  int64_t paged_top = -1;
  uint16_t LastIndex = kEndNotInBuffer;
  bool MoreAfter = false;
  uint16_t ChunkLen = 0;
  int16_t Rows = 0;
  bool AtEnd = false;
  uint8_t BackColor = 0;
  bool Scrambled = false;
  // How the file's lines end (its first line end decides). TextBuf holds the
  // bytes with that rule applied: every line end an LF, a byte that is no
  // line end (a DOS file's lone LF) a CR, which is never shown.
  LineEnds line_ends = LineEnds::kUnix;
  bool Closed = true;
};

}  // namespace talpa

#pragma once
// State of the Live Text viewer: one record for one call of LiveText.

#include <array>
#include <cstdint>

#include "platform/capped_string.h"
#include "platform/presentation/dos_file.h"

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
  uint16_t LastIndex = kEndNotInBuffer;
  bool MoreAfter = false;
  uint16_t ChunkLen = 0;
  int16_t Rows = 0;
  bool AtEnd = false;
  uint8_t BackColor = 0;
  bool Scrambled = false;
  bool Closed = true;
};

}  // namespace talpa

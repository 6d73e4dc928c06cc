#pragma once
// State of the screen script player: the reader, the drawing state, the text
// state and the hot spots of the current screen.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/capped_string.h"
#include "platform/presentation/dos_file.h"
#include "script/language.h"

namespace talpa {

inline constexpr int kScriptBufferSize = 16384;

struct ReaderState {
  CappedString<kScreenNameChars> ScreenName;
  CappedString<kScriptLineChars> CommandLine;
  uint8_t ParsePos = 1;
  std::array<int16_t, 7> Args{};  // 1..6 used
  DosFile ScriptFile;
  int64_t file_size = 0;
  std::vector<uint8_t> ScriptBuffer;  // kScriptBufferSize bytes while allocated
  bool buffer_allocated = false;
  uint16_t BufferPos = kScriptBufferSize;
  int32_t BytesLeft = 0;
  bool LoopMode = false;
  CappedString<kScreenNameChars> ReturnName;
  int32_t ReturnBytesLeft = 0;
  // Bookkeeping of the held block, so that a loop replays only bytes that
  // were read and a reclaimed buffer can be refilled with the same block.
  int64_t buffer_offset = 0;     // file offset of the buffer's first byte
  uint16_t buffer_fill = 0;      // bytes of the buffer that hold file data
  uint16_t loop_resume_pos = 0;  // BufferPos just after the l line
  // The file's byte just before the buffer's first byte (0 at the start), so
  // that an LF at the buffer's start knows whether a CR precedes it.
  uint8_t byte_before_buffer = 0;
  // How the open script's lines end (its first line end decides), and how the
  // script an include returns to ended them.
  LineEnds line_ends = LineEnds::kUndecided;
  LineEnds ReturnLineEnds = LineEnds::kUndecided;
  // A Unix script's last byte, an LF, ended the line just read: it stands for
  // a CR LF pair, so one (empty) line is still to be read, as in the twin.
  bool twin_lf_pending = false;
  // A cap on the lines read (the fuzz build sets it); when it runs out the
  // script ends as if its bytes were used up.
  bool line_budget_on = false;
  uint32_t line_budget = 0;
};

struct HotSpot {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  CappedString<kHotSpotTargetChars> target;
};

struct ScriptState {
  ReaderState reader;
  // How the command line asked for the screens to be played.
  bool external_sound = false;  // --external-sound: v and i start the old programs
  bool exporting = false;       // --export: each screen pictured, not shown to a viewer
  // Drawing.
  uint8_t PenWidth = 1;
  bool KeepScreen = false;
  // Hot spots and chaining.
  std::array<HotSpot, kMaxHotSpots + 1> HotSpots{};  // 1..30 used
  uint8_t HotSpotCount = 0;
  bool JumpPending = false;
  bool NoEndWait = false;
  CappedString<kScreenNameChars> ScreenFile;  // the name the screen file handle is associated with
};

}  // namespace talpa

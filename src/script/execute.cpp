// Executing a script: the per-screen reset, line execution with tone runs,
// includes, the loop command and the skip command.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "display/video_mode.h"
#include "platform/core/stop_check.h"
#include "platform/input/bios_keys.h"
#include "script/commands.h"
#include "script/reader.h"
#include "script/run_file.h"
#include "script/script_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

// Input clock of the PC's timer chip. PlayTone divides it by the pitch: 19 Hz gives 62799, which
// fits 16 bits, while 18 Hz gives 66287 and is not sounded.
constexpr uint32_t kTimerHz = 1193181;

bool LineIsTone(const ScriptSession& s) {
  return s.script.reader.CommandLine.At1(1) == 'S';
}

void ReadCommandLine(ScriptSession& s) {
  ReadLine(s);
  // Two blanks stand in for an empty line, so that looking at its first letter finds one that is
  // no command.
  if (s.script.reader.CommandLine.empty()) s.script.reader.CommandLine = "  ";
}

// Runs the open file until BytesLeft reaches zero. A handler can therefore end the file early by
// clearing BytesLeft, as IncludeCommand does.
void ExecuteAll(ScriptSession& s, std::string_view search_phrase) {
  while (s.script.reader.BytesLeft > 0) {
    // Lines that draw read no input: the stop signal is looked at here too.
    EndRunIfStopped(s.platform);
    ExecuteLine(s, search_phrase);
  }
  CloseScript(s);
}

}  // namespace

bool InputExhausted(const ScriptSession& s) {
  return s.platform.linger_expired;
}

void ScriptPause(ScriptSession& s, int16_t ms) {
  // Numbers above 32767 arrive negative; the cast turns -25536 back into 40000 ms.
  PauseMs(s.platform, static_cast<uint16_t>(ms));
}

void PlayTone(ScriptSession& s, int16_t hz) {
  if (hz > 0) {
    // The timer divisor must fit 16 bits; lower frequencies leave the speaker as it is.
    if (kTimerHz / static_cast<uint32_t>(hz) <= 0xFFFF) SpeakerTone(s.platform, hz);
  } else {
    SpeakerOff(s.platform);
  }
}

void ResetScreenState(ScriptSession& s) {
  ScriptState& st = s.script;
  st.reader.ReturnName.Clear();
  st.NoEndWait = false;
  // KeepScreen serves one screen change only: it is tested here and cleared below, so this test
  // must stay ahead of the clearing.
  if (!st.KeepScreen) RestoreModePalette(s);
  HidePointer(s);
  st.JumpPending = false;
  s.display.CancelFlag = false;
  st.HotSpotCount = 0;
  st.KeepScreen = false;
  st.PenWidth = 1;
  GfxSetBoxDepth(s.gfx, 1, 1);
  s.drawing.CurrentFont = "DEFAULT";
  s.drawing.CurrentColor = 15;
  GfxSetColor(s.gfx, 15);
  st.reader.LoopMode = false;
}

// On entry CommandLine still holds the line read by the call before. If that is a tone line it is
// sounded now, then the next line is read and dispatched. A tone line is thus played one call late
// and needs bytes left after it.
void ExecuteLine(ScriptSession& s, std::string_view search_phrase) {
  ReaderState& r = s.script.reader;
  if (LineIsTone(s)) {
    // The speaker is not switched off between the tones of a run, only after the last; the line
    // that ended the run is dispatched below in this same call.
    do {
      r.ParsePos = 2;
      PlayTone(s, ReadNumber(s));
      ScriptPause(s, ReadNumber(s));
      ReadCommandLine(s);
    } while (LineIsTone(s));
    SpeakerOff(s.platform);
  } else {
    ReadCommandLine(s);
  }
  r.ParsePos = 2;
  DispatchCommand(s, search_phrase);
}

void RunScript(ScriptSession& s, std::string_view search_phrase) {
  ReaderState& r = s.script.reader;
  ResetScreenState(s);
  const std::string screen_name = r.ScreenName.str();
  if (RunFile(s, screen_name, true)) return;
  OpenScript(s);
  // Includes that include each other could resume the same place forever;
  // a place resumed twice ends the screen.
  std::set<std::pair<std::string, int32_t>> resumed;
  for (;;) {
    ExecuteAll(s, search_phrase);
    // An empty ReturnName means no include was met, so the screen is finished. Otherwise
    // ScreenName now names the included file, which is opened next.
    if (s.script.JumpPending || r.ReturnName.empty()) return;
    OpenScript(s);
    ExecuteAll(s, search_phrase);
    if (s.script.JumpPending) return;
    r.ScreenName = r.ReturnName.view();
    r.ReturnName.Clear();
    if (!resumed.emplace(r.ScreenName.str(), r.ReturnBytesLeft).second) return;
    OpenScript(s);
    // Reading resumes in mid-file, past the first line end that decides the file's kind, so the
    // saved kind is put back.
    r.line_ends = r.ReturnLineEnds;
    // The place is kept as bytes still to read: 300 left of a 1000-byte file seeks to 700. The
    // clamp keeps the seek within the file.
    r.BytesLeft = static_cast<int32_t>(std::clamp<int64_t>(r.ReturnBytesLeft, 0, r.file_size));
    r.ScriptFile.Seek(r.file_size - r.BytesLeft);
    r.BufferPos = kScriptBufferSize;
    if (r.BytesLeft <= 0) {
      CloseScript(s);
      return;
    }
  }
}

// Saves the place and name before overwriting them, then clears BytesLeft so that ExecuteAll stops
// and RunScript opens the new file.
void IncludeCommand(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  r.ReturnBytesLeft = r.BytesLeft;
  r.ReturnLineEnds = r.line_ends;
  r.ReturnName = r.ScreenName.view();
  r.BytesLeft = 0;
  const std::string name(RestOfLine(s, 3));
  r.ScreenName = name;
}

void LoopCommand(ScriptSession& s) {
  ReaderState& r = s.script.reader;
  // Input is flushed on the first pass only; doing it every time would lose a key pressed while
  // the repeated lines ran.
  if (!r.LoopMode) FlushInput(s);
  r.LoopMode = true;
  PollInput(s);
  const InputState& in = s.input;
  const bool got_input =
      in.LastKey != key::kNone || in.LeftClick || in.RightClick || in.MiddleClick;
  if (got_input || InputExhausted(s)) {
    r.LoopMode = false;
    return;
  }
  // Keeps the place after this line, then sends the reader back to the start of its buffer.
  r.loop_resume_pos = r.BufferPos;
  r.BufferPos = 0;
}

void SkipCommand(ScriptSession& s) {
  ReadLine(s);
  ReadLine(s);
  // The second skipped line must not stay in CommandLine: if it began with S, the next ExecuteLine
  // would play it.
  s.script.reader.CommandLine = "  ";
}

}  // namespace talpa

// The Live Text viewer: opening, and the key loop that scrolls the window.
#include "livetext/live_text.h"
#include "platform/presentation/dos_case.h"

#include <algorithm>
#include <string>

#include "gfx/gfx.h"
#include "livetext/live_text_ops.h"
#include "livetext/livetext_session.h"
#include "livetext/scramble.h"
#include "platform/platform.h"
#include "script/text.h"
#include "ui/input.h"

namespace talpa {

namespace {

constexpr std::size_t kViewerReadAheadBytes = 64 * 1024;

// More rows than any screen can show would only cost time.
constexpr int kMaxRows = 1024;
constexpr int kPointerDeadZone = 8;

// The viewer's keys: the scan codes are compared whatever the key's kind,
// so each also answers to the character of the same code.
namespace viewer_key {
constexpr uint8_t kUp = scan::kUp;      // extended only
constexpr uint8_t kDown = scan::kDown;  // extended; the letter P prints
constexpr uint8_t kPgUp = scan::kPgUp;  // also I
constexpr uint8_t kPgDn = scan::kPgDn;  // also Q
constexpr uint8_t kHome = scan::kHome;  // also G
constexpr uint8_t kEnd = scan::kEnd;    // also O
constexpr uint8_t kF1 = scan::kF1;      // also ;
constexpr uint8_t kFind = 'F';
constexpr uint8_t kSearch = 'S';
}  // namespace viewer_key

bool IsDigitKey(uint8_t c) {
  return c >= '1' && c <= '9';
}

bool EndsWait(const InputState& in) {
  if (in.LeftClick || in.RightClick || in.MiddleClick) return true;
  const uint8_t k = in.LastKey;
  if (k == viewer_key::kUp) return in.KeyKind == key_kind::kExtended;
  return k == viewer_key::kDown || k == viewer_key::kPgUp || k == viewer_key::kPgDn ||
         k == viewer_key::kHome || k == viewer_key::kEnd || k == viewer_key::kF1 ||
         k == viewer_key::kFind || k == viewer_key::kSearch || IsDigitKey(k);
}

// A wheel notch scrolls three lines, one per pass as Up or Down would.
constexpr int kWheelLines = 3;

void TakeWheelLine(LiveTextSession& s) {
  int& lines = s.livetext.wheel_lines;
  if (lines == 0) lines = kWheelLines * TakeMouseWheel(s.platform);
  if (lines == 0) return;
  s.input.LastKey = lines > 0 ? viewer_key::kUp : viewer_key::kDown;
  s.input.KeyKind = key_kind::kExtended;
  lines += lines > 0 ? -1 : 1;
}

// Waits for a key of the viewer; the pointer moved away from the screen's
// middle row counts as Down or Up.
void WaitForViewerKey(LiveTextSession& s) {
  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  const int center = s.display.ScreenCenterY;
  do {
    in.LastKey = key::kNone;
    PollInput(s);
    in.LastKey = UpperCaseByte(in.LastKey);
    if (in.LastKey == key::kNone) TakeWheelLine(s);
    if (in.LastKey == key::kNone) {
      if (ptr.PointerY > center + kPointerDeadZone) {
        in.LastKey = viewer_key::kDown;
        in.KeyKind = key_kind::kExtended;
      }
      if (ptr.PointerY < center - kPointerDeadZone) {
        in.LastKey = viewer_key::kUp;
        in.KeyKind = key_kind::kExtended;
      }
    }
  } while (!EndsWait(in));
}

// One pass's actions; false when the viewer has closed.
bool RunActions(LiveTextSession& s) {
  LiveTextState& st = s.livetext;
  const InputState& in = s.input;
  const uint8_t k = in.LastKey;
  const uint8_t kind = in.KeyKind;
  const bool left = in.LeftClick;
  const bool middle = in.MiddleClick;
  if (IsDigitKey(k)) {
    st.Speed = static_cast<uint8_t>(k - '0');
    AutoScroll(s);
    if (st.Closed) return false;
  }
  if (k == viewer_key::kSearch || k == viewer_key::kFind) SearchText(s, AskPhrase(s));
  if (k == viewer_key::kF1 || middle) LiveTextHelp(s);
  if (left || (k == viewer_key::kDown && kind == key_kind::kExtended)) {
    LineDown(s);
    if (st.TopPos > kRefillForwardAbove) RefillForward(s);
  }
  if (k == viewer_key::kDown && kind == key_kind::kNormal) PrintText(s);
  if (k == viewer_key::kPgDn) PageDown(s);
  if (k == viewer_key::kPgUp) PageUp(s);
  if (k == viewer_key::kUp) {
    if (st.TopPos > 1) LineUp(s);
    // Also at the buffer's first byte, so that a window pulled back to it
    // (End on lines longer than the buffer) can still go up.
    if (st.TopPos < kRefillBackwardBelow) RefillBackward(s);
  }
  if (k == viewer_key::kHome) LoadStart(s);
  if (k == viewer_key::kEnd) LoadEnd(s);
  return true;
}

uint8_t SpeedOf(uint8_t mode_byte, bool& show_hints) {
  // Values past 20 mean what 20 means: hints, no auto scroll.
  mode_byte = std::min<uint8_t>(mode_byte, 20);
  show_hints = mode_byte >= 10;
  return show_hints ? static_cast<uint8_t>(mode_byte - 10) : mode_byte;
}

}  // namespace

void LiveText(LiveTextSession& s, int x1, int y1, int x2, int y2, std::string_view file_name,
              std::string_view search_phrase, uint8_t mode_byte) {
  SetJustify(s, -1, 1);
  if (file_name.empty()) return;
  LiveTextState& st = s.livetext;
  st = LiveTextState{};
  st.X1 = static_cast<int16_t>(x1);
  st.Y1 = static_cast<int16_t>(y1);
  st.X2 = static_cast<int16_t>(x2);
  st.Y2 = static_cast<int16_t>(y2);
  st.FileName = file_name;
  st.Phrase = search_phrase;
  // From an archive the text is read while it is extracted: the window opens
  // on the first bytes, not after the whole file.
  if (!st.TextFile.OpenAhead(s.platform, st.FileName)) return;
  // A search refills 3000 bytes at a time, each a byte behind the last: one
  // read serves many refills.
  st.TextFile.SetReadAhead(kViewerReadAheadBytes);
  TakeMouseWheel(s.platform);  // turns from before the viewer opened are not for it
  st.BackColor = static_cast<uint8_t>(GfxGetPixel(s.gfx, st.X1 + 4, st.Y1 + 4));
  uint8_t head[2] = {0, 0};
  const std::size_t got = st.TextFile.Read(head, 2);
  st.Scrambled = got == 2 && head[0] == kScrambleMarker0 && head[1] == kScrambleMarker1;
  DecideLineEnds(st);
  st.Closed = false;
  HidePointer(s);
  st.Speed = SpeedOf(mode_byte, st.ShowHints);
  // An export pictures the window as it opens: not a line scrolled.
  const bool exporting = s.script.exporting;
  if (exporting) st.Speed = 0;
  // The auto demonstration never waits for the viewer: the text scrolls.
  if (s.display.AutoDemo && !exporting && (st.Speed < 1 || st.Speed > 9)) st.Speed = 2;
  ShowHint(s);
  if (st.Phrase.empty()) LoadStart(s);

  const std::string font = s.drawing.CurrentFont.str();
  GfxMoveTo(s.gfx, st.X1, st.Y1);
  DrawText(s, " ", font);
  MeasureLineHeight(s);
  const int line_height = s.drawing.FontLineHeight;
  const int rows = line_height > 0 ? (st.Y2 - st.Y1) / line_height : 0;
  st.Rows = static_cast<int16_t>(std::clamp(rows, 0, kMaxRows));

  if (st.Phrase.empty()) {
    if (st.Speed >= 1 && st.Speed <= 9) {
      AutoScroll(s);
      if (st.Closed) return;
    } else {
      DrawWindow(s, "");
    }
  } else if (!SearchText(s, st.Phrase.view())) {
    // No hit, or none left after the last: show where the scan ended, which
    // otherwise only the first key would draw.
    DrawWindow(s, "");
  }
  if (exporting) {
    CloseViewer(s);
    return;
  }

  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  for (;;) {
    ptr.PointerY = s.display.ScreenCenterY;
    MovePointer(s);
    // After Enter or the left button a held button keeps scrolling.
    if (!in.LeftClick) FlushInput(s);
    WaitForViewerKey(s);
    if (!RunActions(s)) return;
    DrawWindow(s, "");
    if (in.RightClick) break;
  }
  CloseViewer(s);
}

}  // namespace talpa

// The simple drawing commands: points, fills, circles, ellipses, boxes,
// lines, colour, pen width, pauses, the viewer wait and the mode switch.
#include <algorithm>
#include <cstdlib>

#include "display/video_mode.h"
#include "platform/input/bios_keys.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/reader.h"
#include "script/script_session.h"
#include "ui/input.h"

namespace talpa {

namespace {

// Reads `count` numbers into Args[1..count].
void ReadArgs(ScriptSession& s, int count) {
  for (int i = 1; i <= count; ++i) s.script.reader.Args[i] = ReadNumber(s);
}

}  // namespace

void FillOnScreen(ScriptSession& s, int x1, int x2, int y1, int y2) {
  const int max_x = GfxMaxX(s.gfx);
  const int max_y = GfxMaxY(s.gfx);
  // The corners may come in either order. A rectangle wholly outside must be dropped before
  // clamping: on a screen 640 wide, x from 700 to 800 would clamp to 639 twice and paint the last
  // column.
  if (std::max(x1, x2) < 0 || std::min(x1, x2) > max_x) return;
  if (std::max(y1, y2) < 0 || std::min(y1, y2) > max_y) return;
  GfxFillRect(s.gfx, std::clamp(x1, 0, max_x), std::clamp(x2, 0, max_x), std::clamp(y1, 0, max_y),
              std::clamp(y2, 0, max_y));
}

void PointCommand(ScriptSession& s) {
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  GfxPoint(s.gfx, x, y);
}

void PaintCommand(ScriptSession& s) {
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  GfxPaint(s.gfx, x, y);
}

void CircleCommand(ScriptSession& s) {
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  const int r = ReadNumber(s);
  GfxMoveTo(s.gfx, x, y);
  // A thick pen is built from concentric circles growing outward: radius 20 at width 3 draws 20,
  // 21 and 22. Width 0 draws nothing.
  for (int i = 1; i <= s.script.PenWidth; ++i) GfxCircle(s.gfx, r + i - 1);
}

void EllipseCommand(ScriptSession& s) {
  const int x = ReadNumber(s);
  const int y = ReadNumber(s);
  auto& args = s.script.reader.Args;
  args[1] = ReadNumber(s);
  args[2] = ReadNumber(s);
  GfxMoveTo(s.gfx, x, y);
  // Both radii grow by one per step, so the given size is the inner edge of the outline.
  for (int i = 1; i <= s.script.PenWidth; ++i) GfxEllipse(s.gfx, args[1] + i - 1, args[2] + i - 1);
}

void BoxCommand(ScriptSession& s) {
  const bool filled = s.script.reader.CommandLine.At1(2) == 'F';
  // The letter after R is part of the command, so the numbers start one place later than the
  // dispatcher's position 2.
  s.script.reader.ParsePos = 3;
  const int x1 = ReadNumber(s);
  const int y1 = ReadNumber(s);
  const int x2 = ReadNumber(s);
  const int y2 = ReadNumber(s);
  GfxSetBoxDepth(s.gfx, s.script.PenWidth, s.script.PenWidth);
  if (filled) {
    FillOnScreen(s, x1, x2, y1, y2);
  } else {
    GfxDrawBox(s.gfx, x1, x2, y1, y2);
  }
}

void LineCommand(ScriptSession& s) {
  ReadArgs(s, 4);
  const auto& a = s.script.reader.Args;
  const int x1 = a[1], y1 = a[2], x2 = a[3], y2 = a[4];
  GfxMoveTo(s.gfx, x1, y1);
  GfxDrawTo(s.gfx, x2, y2);
  // The centre stroke is already drawn, so widths 0 and 1 end here.
  if (s.script.PenWidth <= 1) return;
  // The copies are shifted across the line's main direction: sideways for a steep line, up and
  // down otherwise, a perfect diagonal included. Shifting along the line would hardly widen it.
  const bool steep = std::abs(y1 - y2) > std::abs(x1 - x2);
  // Each step adds a stroke on both sides of the centre, so the result is an odd number of
  // strokes: width 3 gives 3, width 4 gives 5.
  for (int i = 1; i <= s.script.PenWidth / 2; ++i) {
    const int dx = steep ? i : 0;
    const int dy = steep ? 0 : i;
    GfxMoveTo(s.gfx, x1 - dx, y1 - dy);
    GfxDrawTo(s.gfx, x2 - dx, y2 - dy);
    GfxMoveTo(s.gfx, x1 + dx, y1 + dy);
    GfxDrawTo(s.gfx, x2 + dx, y2 + dy);
  }
}

void ColorCommand(ScriptSession& s) {
  const int16_t c = ReadNumber(s);
  s.drawing.CurrentColor = c;
  const int mode = s.display.VideoMode;
  // In these two modes colours below 8 become 0 and the rest 15. The mapped value is what
  // CurrentColor keeps, so code that later restores the colour from it gets the same result.
  if (mode == mode::kCga2 || mode == mode::kHercules) s.drawing.CurrentColor = c < 8 ? 0 : 15;
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
}

void PenWidthCommand(ScriptSession& s) {
  // Only the low byte is kept: 257 becomes 1 and 256 becomes 0.
  s.script.PenWidth = static_cast<uint8_t>(static_cast<uint16_t>(ReadNumber(s)));
}

void DelayCommand(ScriptSession& s) {
  ScriptPause(s, ReadNumber(s));
}

// Returns at once in an automatic demo. Otherwise earlier input is flushed first, so that a key
// pressed before the wait does not end it. The loop tests LastKey and not the click flags.
void WaitCommand(ScriptSession& s) {
  if (s.display.AutoDemo) return;
  FlushInput(s);
  // Only input ends it: no tick while the screen waits.
  const UntimedWait untimed(s.platform);
  do {
    PollInput(s);
  } while (s.input.LastKey == key::kNone && !InputExhausted(s));
}

void ModeCommand(ScriptSession& s) {
  // Positions 1 to 4 hold the word "mode", so the number is read from 5.
  s.script.reader.ParsePos = 5;
  // The code is a byte: only the low 8 bits of the number count.
  const int code = static_cast<uint8_t>(static_cast<uint16_t>(ReadNumber(s)));
  SetVideoMode(s, ModeForCode(code));
}

}  // namespace talpa

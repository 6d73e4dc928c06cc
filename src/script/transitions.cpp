// Screen transitions (w?): wipes, closing and opening strips, the random
// fade, the explosion from a rectangle's centre, and keep-screen.
#include <algorithm>

#include "script/commands.h"
#include "script/reader.h"
#include "script/script_session.h"

namespace talpa {

namespace {

// Grows a filled rectangle from the centre to the given corners. For 0,0 to 100,60 the half sizes
// are 50 and 30; the start is 20 and 0, and steps of 1, 2, 3, 4 and then 5 reach the full size on
// the eighth fill.
void Explode(ScriptSession& s, int16_t delay_ms) {
  auto& a = s.script.reader.Args;
  for (int i = 1; i <= 4; ++i) a[i] = ReadNumber(s);
  const int x1 = a[1], y1 = a[2], x2 = a[3], y2 = a[4];
  const int ex = (x2 - x1) / 2 + x1;
  const int ey = (y2 - y1) / 2 + y1;
  const int hx = ex - x1;
  const int hy = ey - y1;
  int rx = hx;
  int ry = hy;
  if (rx > 0 && ry > 0) {
    // Both shrink together until the smaller half size is 0.
    const int shrink = std::min(rx, ry);
    rx -= shrink;
    ry -= shrink;
  }
  int step = 0;
  // The body runs at least once, so a rectangle with a half size of 0 is filled in one go. The
  // caps at hx and hy make the end test exact.
  do {
    if (step < 5) ++step;
    rx = std::min(rx + step, hx);
    ry = std::min(ry + step, hy);
    FillOnScreen(s, ex - rx, ex + rx, ey - ry, ey + ry);
    ScriptPause(s, delay_ms);
  } while (rx != hx || ry != hy);
}

}  // namespace

void ScreenEffect(ScriptSession& s) {
  s.script.reader.ParsePos = 3;
  const int16_t d = ReadNumber(s);
  const int strip = s.display.NarrowScreen ? 2 : 4;
  const int mx = GfxMaxX(s.gfx);
  const int my = GfxMaxY(s.gfx);
  const int cx = s.display.ScreenCenterX;
  const auto strip_pair = [&](int i) {
    FillOnScreen(s, strip * i, strip * i + strip, 0, my);
    FillOnScreen(s, mx - strip * i - strip, mx - strip * i, 0, my);
    ScriptPause(s, d);
  };
  // A wipe, closing or opening strips fill the whole screen a piece at a
  // time: no piece covers a text, the whole covers them all.
  const auto covered = [&] { s.gfx.words.Clear(); };
  switch (s.script.reader.CommandLine.At1(2)) {
    case 'v':
      s.script.KeepScreen = true;
      break;
    case 'w':
      for (int i = 0; i <= mx / strip; ++i) {
        FillOnScreen(s, strip * i, strip * i + strip, 0, my);
        ScriptPause(s, d);
      }
      covered();
      break;
    case 'c':
      for (int i = 0; i <= cx / strip; ++i) strip_pair(i);
      covered();
      break;
    case 'o':
      for (int i = cx / strip; i >= 0; --i) strip_pair(i);
      covered();
      break;
    case 's':
      for (int i = 0; i <= my; ++i) {
        FillOnScreen(s, 0, mx, i, i);
        ScriptPause(s, d);
      }
      covered();
      break;
    case 'f':
      GfxFadeOut(s.gfx, 2);
      break;
    case 'e':
      Explode(s, d);
      break;
    default:
      break;
  }
}

}  // namespace talpa

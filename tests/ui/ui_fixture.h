#pragma once
// Shared helpers of the interaction-service tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/video_mode.h"
#include "gfx/gfx.h"
#include "program/session.h"
#include "support/test_session.h"
#include "ui/input.h"

namespace talpa::uitest {

inline std::unique_ptr<Session> SessionInMode(int mode, const std::string& keys = "",
                                              bool no_mouse = true,
                                              Adapter adapter = Adapter::kSvga) {
  Options o;
  o.adapter = adapter;
  o.no_mouse = no_mouse;
  auto s = test::MakeTestSession(o, keys);
  SetVideoMode(*s, mode);
  return s;
}

// Polls until the poll reports something (a key, a click, or a pointer move),
// at most `limit` polls.
inline bool PollUntilInput(Session& s, int limit = 2000) {
  for (int i = 0; i < limit; ++i) {
    const int16_t x = s.pointer.PointerX, y = s.pointer.PointerY;
    PollInput(s);
    const InputState& in = s.input;
    const PointerState& ptr = s.pointer;
    if (in.LastKey != 255 || in.LeftClick || in.RightClick || in.MiddleClick || ptr.PointerX != x ||
        ptr.PointerY != y)
      return true;
  }
  return false;
}

// A busy picture so that every restored pixel is checked against something.
inline void FillPattern(Session& s) {
  Gfx& g = s.gfx;
  const int colours = s.display.VideoMode == 6 || s.display.VideoMode == 11 ? 2
                      : s.display.VideoMode == 4                            ? 4
                                                                            : 16;
  for (int y = 0; y <= GfxMaxY(g); ++y) {
    for (int x = 0; x <= GfxMaxX(g); ++x) {
      GfxSetColor(g, (x / 3 + y * 7 + x * y) % colours);
      GfxPoint(g, x, y);
    }
  }
  GfxSetColor(g, 15);
}

inline std::vector<uint8_t> Frame(const Session& s) {
  return s.platform.video.pixels;
}

}  // namespace talpa::uitest

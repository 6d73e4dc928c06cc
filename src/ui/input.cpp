// The one non-blocking poll of keyboard and mouse, and the waits built on it.
#include "ui/input.h"

#include "gfx/gfx.h"
#include "platform/platform.h"
#include "program/session.h"

namespace talpa {

namespace {

void MoveByScanCode(InputState& in, uint8_t scan_code, bool wide_pixels) {
  // In the 640-wide 256-colour mode a step to the right is two pixels.
  const int right = wide_pixels ? 2 : 1;
  switch (scan_code) {
    case scan::kUp:
      in.PointerY -= 1;
      break;
    case scan::kDown:
      in.PointerY += 1;
      break;
    case scan::kLeft:
      in.PointerX -= 1;
      break;
    case scan::kRight:
      in.PointerX += right;
      break;
    case scan::kHome:
      in.PointerX -= 1;
      in.PointerY -= 1;
      break;
    case scan::kPgUp:
      in.PointerX += right;
      in.PointerY -= 1;
      break;
    case scan::kEnd:
      in.PointerX -= 1;
      in.PointerY += 1;
      break;
    case scan::kPgDn:
      in.PointerX += right;
      in.PointerY += 1;
      break;
    default:
      break;
  }
}

// The digit keys as a keypad: big steps of 12 across and 8 up or down.
void MoveByDigit(InputState& in, uint8_t key) {
  if (key < '1' || key > '9') return;
  const int digit = key - '0';
  const int column = (digit - 1) % 3;  // 0 left, 1 middle, 2 right
  const int row = (digit - 1) / 3;     // 0 bottom row (1-3), 2 top row (7-9)
  in.PointerX = static_cast<int16_t>(in.PointerX + (column - 1) * 12);
  in.PointerY = static_cast<int16_t>(in.PointerY + (1 - row) * 8);
}

}  // namespace

void PollInput(Session& s) {
  InputState& in = s.input;
  Platform& p = s.platform;
  const int16_t old_x = in.PointerX;
  const int16_t old_y = in.PointerY;
  in.LeftClick = in.RightClick = in.MiddleClick = false;
  in.LastKey = 255;
  in.KeyKind = 0;

  const bool key_waiting = KeyWaiting(p);
  if (key_waiting) {
    in.KeyKind = 1;
    in.LastKey = ReadKeyByte(p);
    if (in.LastKey == 0) {
      in.KeyKind = 2;
      in.LastKey = ReadKeyByte(p);
      MoveByScanCode(in, in.LastKey, s.program.VideoMode > 23);
    }
    const uint8_t mode = s.program.VideoMode;
    if (mode != 3 && mode != 7) MoveByDigit(in, in.LastKey);
    if (in.LastKey == 13) in.LeftClick = true;
    if (in.LastKey == 27) in.RightClick = true;
  } else if (in.MouseButtons > 0) {
    int x = 0, y = 0, buttons = 0;
    GfxMousePos(s.gfx, x, y, buttons);
    in.PointerX = static_cast<int16_t>(x);
    in.PointerY = static_cast<int16_t>(y);
    // Two buttons together mean nothing.
    if (buttons == 1) in.LeftClick = true;
    if (buttons == 2) in.RightClick = true;
    if (buttons == 4) in.MiddleClick = true;
    if (in.LeftClick) in.LastKey = 13;
    if (in.RightClick) in.LastKey = 27;
  }

  const int max_x = GfxMaxX(s.gfx);
  const int max_y = GfxMaxY(s.gfx);
  if (in.PointerX > max_x) in.PointerX = static_cast<int16_t>(max_x);
  if (in.PointerY > max_y) in.PointerY = static_cast<int16_t>(max_y);
  if (in.PointerX < 0) in.PointerX = 0;
  if (in.PointerY < 0) in.PointerY = 0;
  if (in.PointerX != old_x || in.PointerY != old_y) MovePointer(s);

  // Without a key, time passes: a held button is a state, not an event, so
  // a loop waiting for its release must let the clock run as well.
  if (!key_waiting) IdlePoll(p);
}

void FlushInput(Session& s) {
  InputState& in = s.input;
  while (in.LeftClick || in.RightClick || in.MiddleClick) PollInput(s);
  DiscardKeys(s.platform);
  in.LastKey = 255;
}

void WaitForKey(Session& s) {
  FlushInput(s);
  const UntimedWait untimed(s.platform);
  do {
    PollInput(s);
  } while (s.input.LastKey == 255);
}

void SaveDrawState(Session& s, DrawState& state) {
  state.color = static_cast<uint8_t>(GfxGetColor(s.gfx));
  state.justify_x = s.input.JustifyX;
  state.justify_y = s.input.JustifyY;
  state.pointer_x = s.input.PointerX;
  state.pointer_y = s.input.PointerY;
}

void RestoreDrawState(Session& s, const DrawState& state) {
  SetJustify(s, state.justify_x, state.justify_y);
  GfxSetColor(s.gfx, state.color);
  s.input.PointerX = state.pointer_x;
  s.input.PointerY = state.pointer_y;
  GfxMoveTo(s.gfx, state.pointer_x, state.pointer_y);
}

void SetJustify(Session& s, int xj, int yj) {
  FontJustify(s.gfx, xj, yj);
  GfxJustify(s.gfx, xj, yj);
  s.input.JustifyX = static_cast<int16_t>(xj);
  s.input.JustifyY = static_cast<int16_t>(yj);
}

}  // namespace talpa

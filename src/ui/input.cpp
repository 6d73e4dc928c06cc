// The one non-blocking poll of keyboard and mouse, and the waits built on it.
#include "ui/input.h"

#include "gfx/gfx.h"
#include "gfx/mode_numbers.h"
#include "platform/input/bios_keys.h"
#include "platform/platform.h"
#include "ui/ui_session.h"

namespace talpa {

namespace {

void MoveByScanCode(PointerState& ptr, uint8_t scan_code, bool wide_pixels) {
  // In the 640-wide 256-colour mode a step to the right is two pixels.
  const int16_t right = wide_pixels ? 2 : 1;
  switch (scan_code) {
    case scan::kUp:
      ptr.PointerY -= 1;
      break;
    case scan::kDown:
      ptr.PointerY += 1;
      break;
    case scan::kLeft:
      ptr.PointerX -= 1;
      break;
    case scan::kRight:
      ptr.PointerX += right;
      break;
    case scan::kHome:
      ptr.PointerX -= 1;
      ptr.PointerY -= 1;
      break;
    case scan::kPgUp:
      ptr.PointerX += right;
      ptr.PointerY -= 1;
      break;
    case scan::kEnd:
      ptr.PointerX -= 1;
      ptr.PointerY += 1;
      break;
    case scan::kPgDn:
      ptr.PointerX += right;
      ptr.PointerY += 1;
      break;
    default:
      break;
  }
}

// The digit keys as a keypad: big steps of 12 across and 8 up or down.
void MoveByDigit(PointerState& ptr, uint8_t key) {
  if (key < '1' || key > '9') return;
  const int digit = key - '0';
  const int column = (digit - 1) % 3;  // 0 left, 1 middle, 2 right
  const int row = (digit - 1) / 3;     // 0 bottom row (1-3), 2 top row (7-9)
  ptr.PointerX = static_cast<int16_t>(ptr.PointerX + (column - 1) * 12);
  ptr.PointerY = static_cast<int16_t>(ptr.PointerY + (1 - row) * 8);
}

}  // namespace

void PollInput(UiSession& s) {
  InputState& in = s.input;
  PointerState& ptr = s.pointer;
  Platform& p = s.platform;
  const int16_t old_x = ptr.PointerX;
  const int16_t old_y = ptr.PointerY;
  in.LeftClick = in.RightClick = in.MiddleClick = false;
  in.LastKey = key::kNone;
  in.KeyKind = key_kind::kNone;
  s.gfx.words.PromptWaits();

  const bool key_waiting = KeyWaiting(p);
  if (key_waiting) {
    in.KeyKind = key_kind::kNormal;
    in.LastKey = ReadKeyByte(p);
    if (in.LastKey == key::kExtended) {
      in.KeyKind = key_kind::kExtended;
      in.LastKey = ReadKeyByte(p);
      MoveByScanCode(s.pointer, in.LastKey, s.display.VideoMode > mode::kLastStandard);
    }
    const uint8_t mode = s.display.VideoMode;
    if (!mode::IsText(mode)) MoveByDigit(s.pointer, in.LastKey);
    if (in.LastKey == key::kEnter) in.LeftClick = true;
    if (in.LastKey == key::kEsc) in.RightClick = true;
  } else if (ptr.MouseButtons > 0) {
    int x = 0, y = 0, buttons = 0;
    GfxMousePos(s.gfx, x, y, buttons);
    ptr.PointerX = static_cast<int16_t>(x);
    ptr.PointerY = static_cast<int16_t>(y);
    // Two buttons together mean nothing.
    if (buttons == 1) in.LeftClick = true;
    if (buttons == 2) in.RightClick = true;
    if (buttons == 4) in.MiddleClick = true;
    if (in.LeftClick) in.LastKey = key::kEnter;
    if (in.RightClick) in.LastKey = key::kEsc;
  }

  const int max_x = GfxMaxX(s.gfx);
  const int max_y = GfxMaxY(s.gfx);
  if (ptr.PointerX > max_x) ptr.PointerX = static_cast<int16_t>(max_x);
  if (ptr.PointerY > max_y) ptr.PointerY = static_cast<int16_t>(max_y);
  if (ptr.PointerX < 0) ptr.PointerX = 0;
  if (ptr.PointerY < 0) ptr.PointerY = 0;
  if (ptr.PointerX != old_x || ptr.PointerY != old_y) MovePointer(s);

  // Without a key, time passes: a held button is a state, not an event, so
  // a loop waiting for its release must let the clock run as well.
  if (!key_waiting) IdlePoll(p);
}

void FlushInput(UiSession& s) {
  InputState& in = s.input;
  while (in.LeftClick || in.RightClick || in.MiddleClick) PollInput(s);
  DiscardKeys(s.platform);
  in.LastKey = key::kNone;
}

void WaitForKey(UiSession& s) {
  FlushInput(s);
  const UntimedWait untimed(s.platform);
  do {
    PollInput(s);
  } while (s.input.LastKey == key::kNone);
}

void SaveDrawState(UiSession& s, DrawState& state) {
  state.color = static_cast<uint8_t>(GfxGetColor(s.gfx));
  state.justify_x = s.input.JustifyX;
  state.justify_y = s.input.JustifyY;
  state.pointer_x = s.pointer.PointerX;
  state.pointer_y = s.pointer.PointerY;
}

void RestoreDrawState(UiSession& s, const DrawState& state) {
  SetJustify(s, state.justify_x, state.justify_y);
  GfxSetColor(s.gfx, state.color);
  s.pointer.PointerX = state.pointer_x;
  s.pointer.PointerY = state.pointer_y;
  GfxMoveTo(s.gfx, state.pointer_x, state.pointer_y);
}

void SetJustify(UiSession& s, int xj, int yj) {
  FontJustify(s.gfx, xj, yj);
  GfxJustify(s.gfx, xj, yj);
  s.input.JustifyX = static_cast<int16_t>(xj);
  s.input.JustifyY = static_cast<int16_t>(yj);
}

}  // namespace talpa

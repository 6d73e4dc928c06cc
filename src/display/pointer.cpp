// The pointer: the mouse driver's cursor, or without a mouse a software arrow
// drawn into the frame over a save of the pixels it covers.
#include <array>
#include <string_view>

#include "display/display_session.h"
#include "display/pointer.h"
#include "gfx/gfx.h"

namespace talpa {

namespace {

constexpr int kSpriteCols = 12;
constexpr int kSpriteRows = 16;

// X colour 0, o colour 15, . left alone; the top-left pixel is the hot spot.
constexpr std::array<std::string_view, kSpriteRows> kArrow{
    "XX..........", "XoX.........", "XooX........", "XoooX.......", "XooooX......", "XoooooX.....",
    "XooooooX....", "XoooooooX...", "XooooooooX..", "XoooooooooX.", "XooooooooooX", "XoooooooXXX.",
    "XoooooooX...", "XooXXoooX...", "XoX..XooX...", "XX....XoX...",
};

bool HasMouse(const DisplaySession& s) {
  return s.pointer.MouseButtons > 0;
}

void EraseArrow(DisplaySession& s) {
  PointerState& in = s.pointer;
  if (!in.SpriteDrawn) return;
  const SpriteSave& save = in.Sprite;
  for (int row = 0; row < save.rows; ++row) {
    for (int col = 0; col < save.cols; ++col) {
      GfxSetColor(s.gfx, save.pixels[row * kSpriteCols + col]);
      GfxPoint(s.gfx, save.x + col, save.y + row);
    }
  }
  in.SpriteDrawn = false;
  GfxSetColor(s.gfx, s.drawing.CurrentColor);
}

int Clamp(int value, int lo, int hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

void DrawArrow(DisplaySession& s) {
  PointerState& in = s.pointer;
  Gfx& g = s.gfx;
  EraseArrow(s);
  SpriteSave& save = in.Sprite;
  save.x = in.PointerX;
  save.y = in.PointerY;
  // Only the on-screen part is saved (the pixel in the last column and row
  // included, since the arrow is drawn there too).
  save.cols = Clamp(GfxMaxX(g) - in.PointerX + 1, 0, kSpriteCols);
  save.rows = Clamp(GfxMaxY(g) - in.PointerY + 1, 0, kSpriteRows);
  for (int row = 0; row < save.rows; ++row) {
    for (int col = 0; col < save.cols; ++col) {
      save.pixels[row * kSpriteCols + col] =
          static_cast<uint8_t>(GfxGetPixel(g, save.x + col, save.y + row));
    }
  }
  in.SpriteDrawn = true;
  for (int row = 0; row < kSpriteRows; ++row) {
    for (int col = 0; col < kSpriteCols; ++col) {
      const char c = kArrow[row][col];
      if (c == '.') continue;
      GfxSetColor(g, c == 'X' ? 0 : 15);
      GfxPoint(g, save.x + col, save.y + row);
    }
  }
  GfxSetColor(g, s.drawing.CurrentColor);
}

}  // namespace

void MovePointer(DisplaySession& s) {
  PointerState& in = s.pointer;
  if (!HasMouse(s) && in.PointerShown) DrawArrow(s);
  GfxMoveTo(s.gfx, in.PointerX, in.PointerY);
  GfxMouseMoveTo(s.gfx, in.PointerX, in.PointerY);
}

void ShowPointer(DisplaySession& s) {
  PointerState& in = s.pointer;
  if (in.PointerShown) return;
  in.PointerShown = true;
  if (HasMouse(s)) {
    GfxMouseMoveTo(s.gfx, in.PointerX, in.PointerY);
    GfxMouseVisible(s.gfx, 1);
  } else {
    DrawArrow(s);
  }
  GfxMoveTo(s.gfx, in.PointerX, in.PointerY);
}

void HidePointer(DisplaySession& s) {
  if (HasMouse(s)) {
    GfxMouseVisible(s.gfx, 0);
  } else {
    EraseArrow(s);
  }
  s.pointer.PointerShown = false;
}

}  // namespace talpa

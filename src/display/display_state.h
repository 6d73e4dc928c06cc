#pragma once
// State of the display layer: the video mode and what derives from it, the
// colour scheme, the shared error and cancel flags, the pointer, and the
// drawing state every layer above draws with (current colour and font).

#include <array>
#include <cstdint>
#include <optional>

#include "platform/capped_string.h"
#include "platform/video_memory.h"

namespace talpa {

struct ColorScheme {
  int16_t BarBack = 3;
  int16_t BarText = 0;
  int16_t MenuText = 10;
  int16_t ShadowColor = 0;
  int16_t FrameColor = 0;
  bool MonoScheme = false;
};

struct DisplayState {
  uint8_t VideoMode = 3;
  uint8_t LineHeight = 10;
  bool NarrowScreen = false;
  int16_t ScreenCenterX = 0;
  int16_t ScreenCenterY = 0;
  ColorScheme Scheme;
  int16_t LastError = 0;
  bool CancelFlag = false;
  bool AutoDemo = false;  // the auto demonstration runs: nothing waits for the viewer
  std::array<uint16_t, 16> DefaultPalette{};
  std::array<uint8_t, 256 * 3> SavedDacs{};
  // For the exit snapshot: a graphics mode was set at least once, and the
  // last graphics frame when the display has since gone to text.
  bool GraphicsModeSet = false;
  std::optional<VideoMemory> LastGraphicsFrame;
  bool Exiting = false;  // ExitProgram has begun
};

// The software arrow's save-under when there is no mouse driver.
struct SpriteSave {
  std::array<uint8_t, 16 * 12> pixels{};
  int cols = 0;
  int rows = 0;
  int16_t x = 0;
  int16_t y = 0;
};

struct PointerState {
  int16_t PointerX = 0;
  int16_t PointerY = 0;
  int16_t MouseButtons = 0;  // 0: no mouse driver
  bool PointerShown = false;
  SpriteSave Sprite;
  bool SpriteDrawn = false;
};

// What the script sets and every layer draws with.
struct DrawingState {
  int16_t CurrentColor = 15;
  CappedString<8> CurrentFont{"DEFAULT"};
  bool FontLoaded = false;
  uint8_t FontLineHeight = 0;
  bool BoldStroke = false;
};

}  // namespace talpa

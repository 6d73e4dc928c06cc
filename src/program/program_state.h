#pragma once
// Program-wide values of program control: the video mode and what derives
// from it, the colour scheme, and the shared error and cancel flags.

#include <array>
#include <cstdint>
#include <optional>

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

struct ProgramState {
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

}  // namespace talpa

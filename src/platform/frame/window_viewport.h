#pragma once
// Where the frame goes in the window: the mode's pixel aspect, fitted and
// centred, in whole steps of its rows where the user asks for them; and the
// way back from a pointer position to kit pixels. Pure arithmetic, no SDL.

#include "platform/video_memory.h"

namespace talpa {

struct Viewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The frame's shape on screen: width times the pixel aspect (or not, with
// square pixels) against its height, as a width for `frame.h` rows.
double ShownWidth(Size frame, PixelAspect aspect, bool square_pixels);

// How the fitted height relates to the frame's rows: any height (the largest
// that fits; the sharp filter keeps fractional steps clean), or the largest
// whole multiple of the rows (every row equally tall, --integer-scale).
enum class FitSteps { kAny, kWhole };

// The frame fitted into an output of `out` pixels and centred. With whole
// steps an output smaller than the frame still gets the plain fit.
Viewport FitFrame(Size frame, PixelAspect aspect, bool square_pixels, Size out,
                  FitSteps steps = FitSteps::kAny);

// The starting window: `scale` times 640x480 (4:3), or with scale 0 the
// largest whole multiple that fits within `usable` (at least 1).
Size StartWindowSize(int scale, Size usable);

// A pointer at (`px`, `py`) output pixels, mapped through `view` onto a frame
// of `frame` pixels and clamped to 0..max_x, 0..max_y.
struct KitPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const KitPoint&, const KitPoint&) = default;
};
KitPoint MapToKit(const Viewport& view, Size frame, double px, double py, int max_x, int max_y);

}  // namespace talpa

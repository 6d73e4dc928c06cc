#pragma once
// What the window shows, as 0xAARRGGBB pixels: the graphics frame through its
// palette, or the text screen drawn with the ROM font; the mouse driver's
// cursor on top (on the shown picture only, never in video memory).

#include <cstdint>
#include <vector>

#include "platform/frame/window_viewport.h"
#include "platform/video_memory.h"

namespace talpa {

struct DriverCursor {
  bool visible = false;
  int x = 0;  // kit pixels (text modes: the driver's 640x200 grid)
  int y = 0;
  friend bool operator==(const DriverCursor&, const DriverCursor&) = default;
};

// The text screen is drawn 640x400; the driver counts it as 640x200.
inline constexpr Size kTextFrame{640, 400};
inline constexpr Size kTextMouseGrid{640, 200};
inline constexpr PixelAspect kTextAspect{5, 6};

// Whether the graphics frame is shown (else the text screen).
bool ShowsGraphics(const VideoMemory& video);
// The size of the picture the window shows for `video`.
Size ShownFrameSize(const VideoMemory& video);
// Renders it into `out` (resized to fit); returns its size.
Size RenderFrame(const VideoMemory& video, const DriverCursor& cursor, std::vector<uint32_t>& out);

}  // namespace talpa

#pragma once
// Square pixels to a mode's pixel shape and back, for the picture tool.

#include <optional>
#include <string>

#include "lib/colour_reduction.h"
#include "platform/video_memory.h"

namespace talpa::tools {

// The pixel aspect of the graphics mode a script selects with `mode CODE`
// (0 to 9), or nothing for a code without a graphics mode.
std::optional<PixelAspect> AspectForModeCode(int code);

// Picture size on a mode whose pixels have `aspect`, for a square-pixel
// picture (`to_mode`), or back: one side is kept, the other shrinks on the way
// to the mode (640 x 480 becomes 640 x 350 for 35/48) and grows on the way
// back, so no detail is invented on the way in.
void AspectSize(int width, int height, PixelAspect aspect, bool to_mode, int& out_width,
                int& out_height);

// The picture resized (a Mitchell filter shrinking, Catmull-Rom growing, in
// linear light) to AspectSize.
RgbImage ResizeForAspect(const RgbImage& image, PixelAspect aspect, bool to_mode);

}  // namespace talpa::tools

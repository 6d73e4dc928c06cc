#pragma once
// What a picture does to the screen it is shown on besides being shown, for
// --check and the picture tool: colour numbers the mode cannot show, and a
// palette that repaints what else is on the screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/picture_show.h"
#include "gfx/picture_verdict.h"

namespace talpa {

class PresentationRoot;

struct PictureLook {
  picture::PictureFormat format = picture::PictureFormat::kPcx;
  int width = 0, height = 0;
  int highest = -1;                          // the highest colour number a pixel has
  std::vector<picture::PictureRgb> colours;  // the palette it loads; empty: none
};

// The picture decoded as the player would show it; nothing when it shows not.
std::optional<PictureLook> LookAtPicture(std::span<const uint8_t> file,
                                         picture::PictureFormat format);

// The palette entry of 0 to 15 (the colours of the menu, the messages and of
// most drawing) that loading `colours` changes first, and how many it
// changes; `ega` compares as the 16 EGA registers take colours.
struct RepaintedColour {
  int entry = 0;
  picture::PictureRgb becomes;
  int changed = 0;
};
std::optional<RepaintedColour> RepaintsStandardColours(std::span<const picture::PictureRgb> colours,
                                                       bool ega);

// One line, without a "hint: ": the picture `name`, smaller than `screen`
// ("the 640 x 480 screen"), repaints the rest of it with its palette.
std::string RepaintHint(const std::string& name, const PictureLook& look,
                        const RepaintedColour& repaint, const std::string& screen);

// --check on the picture `name` that a screen in kit mode `mode` (0: not
// known) shows, with its own palette or keeping the screen's: `fault` for
// colour numbers the mode cannot show, `hint` for a palette that repaints
// the rest of the screen. Each gets one line.
using PictureNote = std::function<void(const std::string& line)>;
void CheckPictureOnScreen(PresentationRoot& root, const std::string& name, int mode,
                          bool own_palette, const PictureNote& fault, const PictureNote& hint);

// The standard name of colour 0 to 15 ("black" ... "white").
const char* StandardColourName(int entry);

}  // namespace talpa

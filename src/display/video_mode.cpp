// Switching video modes with the fall-backs of lesser adapters, and what the
// rest of the system derives from the mode in use.
#include "display/video_mode.h"

#include <array>

#include "display/display_modes.h"
#include "display/display_session.h"
#include "display/mode_plan.h"
#include "display/pointer.h"
#include "gfx/gfx.h"
#include "platform/presentation/dos_errors.h"

namespace talpa {

namespace {

constexpr std::array<uint16_t, 16> kEgaPowerOnPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};

// The frame shown just before the display leaves graphics, kept for the
// exit snapshot when something switches to text before the run ends.
void KeepGraphicsFrame(DisplaySession& s, int next_mode) {
  if (s.platform.config.snapshot_path.empty()) return;
  if (!s.platform.video.graphics || !mode::IsText(next_mode)) return;
  s.display.LastGraphicsFrame = s.platform.video;
}

void DeriveFromMode(DisplaySession& s) {
  DisplayState& pr = s.display;
  Gfx& g = s.gfx;
  const DisplayMode m = DisplayModeOf(pr.VideoMode);
  pr.LineHeight = m.line_height;
  pr.NarrowScreen = m.narrow;
  SetColorScheme(s);
  if (m.palette == PaletteKind::kCga)
    GfxSetPalette(g, 0, 1);  // palette 0, high intensity, background 1
  pr.ScreenCenterX = static_cast<int16_t>(GfxMaxX(g) / 2);
  pr.ScreenCenterY = static_cast<int16_t>(GfxMaxY(g) / 2);
  s.pointer.PointerX = pr.ScreenCenterX;
  s.pointer.PointerY = pr.ScreenCenterY;
  if (s.pointer.MouseButtons > 0) GfxMouseMoveTo(g, s.pointer.PointerX, s.pointer.PointerY);

  switch (m.palette) {
    case PaletteKind::kEga:
      pr.DefaultPalette = kEgaPowerOnPalette;
      break;
    case PaletteKind::kDac16:
      GfxGetDacs(g, 0, 16, pr.SavedDacs.data());
      break;
    case PaletteKind::kDac256:
      GfxGetDacs(g, 0, 256, pr.SavedDacs.data());
      break;
    case PaletteKind::kNone:
    case PaletteKind::kCga:
      break;
  }
  GfxSetColor(g, 15);
  s.drawing.CurrentColor = 15;
  // Stroke-text world units are pixels with y growing downwards.
  GfxSetWorld(g, 0, GfxMaxX(g), GfxMaxY(g), 0);
}

}  // namespace

bool SetVideoMode(DisplaySession& s, int mode) {
  DisplayState& pr = s.display;
  Gfx& g = s.gfx;
  if (mode == mode::kNone) return false;
  if (mode > mode::kLastStandard && GfxSvgaInit(g, 1) < 1) {
    pr.LastError = dos_error::kNoSvgaChipset;
    return false;
  }
  // From Hercules graphics only the text modes can be reached.
  if (pr.VideoMode == mode::kHercules && !mode::IsText(mode)) {
    pr.LastError = dos_error::kInvalidFormat;
    return false;
  }
  pr.LastError = dos_error::kNone;
  HidePointer(s);
  if (mode == pr.VideoMode) {
    SetColorScheme(s);
    return true;
  }
  // The fall-backs of lesser adapters, decided as --check decides them.
  const ModePlan plan = PlanModeSwitch(pr.VideoMode, mode, s.platform.config.adapter);
  if (plan.fell_back) pr.LastError = dos_error::kInvalidFunction;
  if (!plan.possible) {
    pr.CancelFlag = true;
    pr.LastError = dos_error::kInvalidFunction;
    return false;
  }
  mode = plan.mode;

  KeepGraphicsFrame(s, mode);
  GfxMouseFin(g);
  GfxSetMode(g, mode);
  pr.VideoMode = static_cast<uint8_t>(GfxGetMode(g));
  if (!mode::IsText(pr.VideoMode)) pr.GraphicsModeSet = true;
  s.pointer.MouseButtons = static_cast<int16_t>(GfxMouseInit(g));
  DeriveFromMode(s);
  return true;
}

int ModeForCode(int code) {
  // The menu's and the m command's mode codes 0 to 9.
  constexpr std::array<uint8_t, 10> kModeOfCode{
      mode::kEga200,   mode::kCga2,  mode::kCga4,   mode::kEga200,     mode::kEga350,
      mode::kHercules, mode::kVga16, mode::kVga256, mode::kVga256Tall, mode::kSvga256};
  return code >= 0 && code < static_cast<int>(kModeOfCode.size())
             ? kModeOfCode[static_cast<std::size_t>(code)]
             : mode::kNone;
}

void SetColorScheme(DisplaySession& s) {
  ColorScheme& c = s.display.Scheme;
  switch (DisplayModeOf(s.display.VideoMode).scheme) {
    case SchemeKind::kMono:
      c = ColorScheme{15, 0, 0, 0, 0, true};
      break;
    case SchemeKind::kCga:
      c = ColorScheme{2, 0, 3, 0, 3, true};
      break;
    case SchemeKind::kColour:
      c = ColorScheme{3, 0, 10, 0, 0, false};
      break;
  }
}

void RestoreModePalette(DisplaySession& s) {
  DisplayState& pr = s.display;
  switch (DisplayModeOf(pr.VideoMode).palette) {
    case PaletteKind::kEga:
      GfxSetPalettes(s.gfx, pr.DefaultPalette);
      break;
    case PaletteKind::kDac16:
      GfxSetDacs(s.gfx, 0, 16, pr.SavedDacs.data());
      break;
    case PaletteKind::kDac256:
      GfxSetDacs(s.gfx, 0, 256, pr.SavedDacs.data());
      break;
    case PaletteKind::kNone:
    case PaletteKind::kCga:
      break;
  }
}

int ImageRowBytes(const DisplaySession& s, int pixels) {
  return RowBytesFor(DisplayModeOf(s.display.VideoMode).row_bytes, pixels);
}

}  // namespace talpa

// Switching video modes with the fall-backs of lesser adapters, and what the
// rest of the system derives from the mode in use.
#include "display/video_mode.h"

#include "display/display_session.h"
#include "display/pointer.h"
#include "gfx/gfx.h"

namespace talpa {

namespace {

constexpr int kNoMode = 40;

constexpr std::array<uint16_t, 16> kEgaPowerOnPalette{0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};

bool IsTextMode(int mode) {
  return mode == 3 || mode == 7;
}

// The frame shown just before the display leaves graphics, kept for the
// exit snapshot when something switches to text before the run ends.
void KeepGraphicsFrame(DisplaySession& s, int next_mode) {
  if (s.platform.options.snapshot_path.empty()) return;
  if (!s.platform.video.graphics || !IsTextMode(next_mode)) return;
  s.display.LastGraphicsFrame = s.platform.video;
}

void DeriveFromMode(DisplaySession& s) {
  DisplayState& pr = s.display;
  Gfx& g = s.gfx;
  pr.LineHeight = 10;
  pr.NarrowScreen = false;
  SetColorScheme(s);
  switch (pr.VideoMode) {
    case 4:
      pr.NarrowScreen = true;
      GfxSetPalette(g, 0, 1);  // CGA palette 0, high intensity, background 1
      break;
    case 11:
      pr.LineHeight = 11;
      break;
    case 16:
      pr.LineHeight = 15;
      break;
    case 18:
    case 25:
      pr.LineHeight = 18;
      break;
    case 20:
      pr.NarrowScreen = true;
      break;
    case 23:
      pr.NarrowScreen = true;
      pr.LineHeight = 12;
      break;
    default:
      break;
  }
  pr.ScreenCenterX = static_cast<int16_t>(GfxMaxX(g) / 2);
  pr.ScreenCenterY = static_cast<int16_t>(GfxMaxY(g) / 2);
  s.pointer.PointerX = pr.ScreenCenterX;
  s.pointer.PointerY = pr.ScreenCenterY;
  if (s.pointer.MouseButtons > 0) GfxMouseMoveTo(g, s.pointer.PointerX, s.pointer.PointerY);

  switch (pr.VideoMode) {
    case 14:
    case 16:
      pr.DefaultPalette = kEgaPowerOnPalette;
      break;
    case 18:
      GfxGetDacs(g, 0, 16, pr.SavedDacs.data());
      break;
    case 20:
    case 23:
    case 25:
      GfxGetDacs(g, 0, 256, pr.SavedDacs.data());
      break;
    default:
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
  if (mode == kNoMode) return false;
  if (mode > 23 && GfxSvgaInit(g, 1) < 1) {
    pr.LastError = 88;
    return false;
  }
  // From Hercules graphics only the text modes can be reached.
  if (pr.VideoMode == 11 && !IsTextMode(mode)) {
    pr.LastError = 11;
    return false;
  }
  pr.LastError = 0;
  HidePointer(s);
  if (mode == pr.VideoMode) {
    SetColorScheme(s);
    return true;
  }
  if (mode == 3 && GfxTestMode(g, 3, 0) == 0) mode = 7;
  if (GfxTestMode(g, mode, 0) == 0) {
    pr.LastError = 1;
    switch (mode) {
      case 20:
        mode = 4;
        break;
      case 11:
      case 18:
        mode = 16;
        break;
      case 14:
      case 16:
        mode = 6;
        break;
      default:
        break;
    }
  }
  if (mode == 16 && GfxTestMode(g, 16, 0) == 0) mode = 6;
  if (GfxTestMode(g, mode, 0) == 0) {
    pr.CancelFlag = true;
    pr.LastError = 1;
    return false;
  }

  KeepGraphicsFrame(s, mode);
  GfxMouseFin(g);
  GfxSetMode(g, mode);
  pr.VideoMode = static_cast<uint8_t>(GfxGetMode(g));
  if (!IsTextMode(pr.VideoMode)) pr.GraphicsModeSet = true;
  s.pointer.MouseButtons = static_cast<int16_t>(GfxMouseInit(g));
  DeriveFromMode(s);
  return true;
}

int ModeForCode(int code) {
  switch (code) {
    case 0:
    case 3:
      return 14;
    case 1:
      return 6;
    case 2:
      return 4;
    case 4:
      return 16;
    case 5:
      return 11;
    case 6:
      return 18;
    case 7:
      return 20;
    case 8:
      return 23;
    case 9:
      return 25;
    default:
      return kNoMode;
  }
}

void SetColorScheme(DisplaySession& s) {
  ColorScheme& c = s.display.Scheme;
  switch (s.display.VideoMode) {
    case 6:
    case 7:
    case 11:
      c = ColorScheme{15, 0, 0, 0, 0, true};
      break;
    case 4:
      c = ColorScheme{2, 0, 3, 0, 3, true};
      break;
    default:
      c = ColorScheme{3, 0, 10, 0, 0, false};
      break;
  }
}

void RestoreModePalette(DisplaySession& s) {
  DisplayState& pr = s.display;
  switch (pr.VideoMode) {
    case 14:
    case 16:
      GfxSetPalettes(s.gfx, pr.DefaultPalette);
      break;
    case 18:
      GfxSetDacs(s.gfx, 0, 16, pr.SavedDacs.data());
      break;
    case 20:
    case 23:
    case 25:
      GfxSetDacs(s.gfx, 0, 256, pr.SavedDacs.data());
      break;
    default:
      break;
  }
}

int ImageRowBytes(const DisplaySession& s, int pixels) {
  switch (s.display.VideoMode) {
    case 14:
    case 16:
    case 18:
      return pixels / 2;
    case 6:
    case 11:
      return pixels / 8;
    case 4:
      return pixels / 4;
    default:
      return pixels;
  }
}

}  // namespace talpa

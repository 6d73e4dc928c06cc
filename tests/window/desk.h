#pragma once
// A desk for the window tests: a private X server, with or without a window
// manager, the player's window on it, and what the screen shows there: the
// frame found through the window's geometry and the viewport the player fits
// it into, compared with the player's own headless picture of the same moment.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/frame/window_viewport.h"
#include "support/png_reader.h"
#include "x_client.h"
#include "xvfb_session.h"

namespace talpa::test {

// Generous bounds for a loaded machine or a sanitizer build: a test waits for
// what it expects and only fails when that never comes.
inline constexpr int kAppearMs = 30000;
inline constexpr int kEndMs = 30000;

inline bool HaveXvfb() {
  return ::access("/usr/bin/Xvfb", X_OK) == 0;
}
inline bool HaveOpenbox() {
  return ::access("/usr/bin/openbox", X_OK) == 0;
}

// "with a window manager" / "without one", for the messages of a table.
inline const char* Desktop(bool wm) {
  return wm ? "with a window manager" : "without a window manager";
}

class Desk {
 public:
  Desk(int width, int height, bool with_wm) : x_(width, height) {
    if (!x_.ok()) return;
    if (with_wm) {
      wm_ = std::make_unique<WindowManager>(x_);
      if (!wm_->ok()) return;
    }
    xc_ = std::make_unique<XClient>(x_);
    ok_ = xc_->ok();
  }
  bool ok() const { return ok_; }
  const XvfbServer& x() const { return x_; }
  XClient& xc() { return *xc_; }

 private:
  XvfbServer x_;
  std::unique_ptr<WindowManager> wm_;
  std::unique_ptr<XClient> xc_;
  bool ok_ = false;
};

inline std::array<uint8_t, 3> PixelAt(const RgbImage& img, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * img.width + x) * 3;
  return {img.rgb[at], img.rgb[at + 1], img.rgb[at + 2]};
}

// Where the window's inside shows a frame of `frame` pixels with this aspect.
inline Rect FrameOnScreen(const Rect& window, Size frame, PixelAspect aspect) {
  const Viewport v = FitFrame(frame, aspect, false, {window.w, window.h});
  return {window.x + v.x, window.y + v.y, v.w, v.h};
}

// The screen point of kit pixel (kx, ky)'s centre.
inline std::pair<int, int> ScreenPoint(const Rect& shown, Size frame, int kx, int ky) {
  return {shown.x + static_cast<int>((kx + 0.5) * shown.w / frame.w),
          shown.y + static_cast<int>((ky + 0.5) * shown.h / frame.h)};
}

// True when the screen shows `want` (the player's snapshot) at `shown`,
// sampled every `step` kit pixels where the picture is flat around the sample
// (so scaling filters cannot blur it): every sample within 2 of the colour.
bool ShowsPicture(const RgbImage& screen, const Rect& shown, const PngImage& want, int step = 7);

// The bounding box of what is not black within `area` of the screen.
Rect LitArea(const RgbImage& img, const Rect& area);

// Grabs the screen until `done` holds for a grab, at most `timeout_ms`.
bool WaitForScreen(const XvfbServer& x, const std::string& dir,
                   const std::function<bool(const RgbImage&)>& done, int timeout_ms);

}  // namespace talpa::test

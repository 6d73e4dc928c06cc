#pragma once
// The bottom of the session: the platform, the graphics kit and the display
// layer's state. Each layer above extends it with its own state (ui_session.h,
// script_session.h, ...); a layer's functions take the narrowest session that
// holds what they touch, so a change to one layer's state rebuilds that layer
// and those above it only.

#include <memory>

#include "display/display_state.h"
#include "gfx/gfx.h"
#include "platform/platform.h"

namespace talpa {

struct DisplaySession {
  explicit DisplaySession(std::unique_ptr<Platform> p)
      : owned_platform(std::move(p)), platform(*owned_platform), gfx(platform) {}
  DisplaySession(const DisplaySession&) = delete;
  DisplaySession& operator=(const DisplaySession&) = delete;

  std::unique_ptr<Platform> owned_platform;
  Platform& platform;
  Gfx gfx;
  DisplayState display;
  PointerState pointer;
  DrawingState drawing;
};

}  // namespace talpa

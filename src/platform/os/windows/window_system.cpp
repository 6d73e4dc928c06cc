// No X server under the window on Windows: nothing to catch, nothing fails,
// and the desktop's window manager always looks after the window.
#include "platform/os/window_system.h"

namespace talpa {

void CatchWindowSystemErrors() {}

bool WindowSystemFailed() {
  return false;
}

void AbandonWindow(SDL_Window* /*window*/) {}

bool WindowManagerRuns(SDL_Window* /*window*/) {
  return true;
}

}  // namespace talpa

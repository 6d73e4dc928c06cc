/*
 * Installs an Xlib error handler that lets one failure pass and, separately, reads a root-window
 * property to detect a window manager; without X11 support the first does nothing and the second
 * answers true.
 */
#include "platform/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>

namespace talpa {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

constexpr unsigned char kSendEventRequest = 25;  // X_SendEvent

int OnXError(Display* display, XErrorEvent* e) {
  // Both must match: BadWindow from any other request still ends the run.
  if (e->error_code == BadWindow && e->request_code == kSendEventRequest) return 0;
  char text[160] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "talpa: X error: %s (request %d)\n", text, e->request_code);
  std::exit(1);
}

}  // namespace
#endif

void DropWakeupsOfClosedWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetErrorHandler(OnXError);
#endif
}

bool WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    // An EWMH window manager names its check window on the root window.
    Display* display = info.info.x11.display;
    // True creates no atom: None means the server does not know the name, so no property can carry
    // it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &count, &after, &data);
    // A missing property also returns Success, but with type None and count 0.
    const bool found = got == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
  }
#endif
  return true;  // other systems always have one
}

}  // namespace talpa

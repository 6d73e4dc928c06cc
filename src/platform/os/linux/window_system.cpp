// The X server under SDL's window, through Xlib: the handler of its errors,
// the window let go of after one, and whether a window manager runs.
#include "platform/os/window_system.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <string>

#include "platform/output/terminal_text.h"

namespace talpa {
namespace {

constexpr unsigned char kSendEventRequest = 25;  // X_SendEvent

// The one process-wide value: Xlib calls the handler with nothing of ours,
// and it may be called on whichever thread reads a connection's answers.
std::atomic<bool> g_x_error{false};

int OnXError(Display* display, XErrorEvent* e) {
  // SDL's wake-up of a window that has just closed: nothing went wrong.
  if (e->error_code == BadWindow && e->request_code == kSendEventRequest) return 0;
  // The requests after the first failed one fail too: one line is enough.
  if (g_x_error.exchange(true)) return 0;
  char text[160] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  WriteUserLine("talpa", std::string("X error: ") + text + " (request " +
                             std::to_string(e->request_code) + ")");
  return 0;
}

}  // namespace

void CatchWindowSystemErrors() {
  XSetErrorHandler(OnXError);
}

bool WindowSystemFailed() {
  return g_x_error.load();
}

void AbandonWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XDestroyWindow(info.info.x11.display, info.info.x11.window);
  XFlush(info.info.x11.display);
}

bool WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
  if (info.subsystem != SDL_SYSWM_X11) return true;  // Wayland: the compositor is one
  // An EWMH window manager names its check window on the root window.
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                     XA_WINDOW, &type, &format, &count, &after, &data);
  const bool found = got == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace talpa

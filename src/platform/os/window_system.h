#pragma once
// The system's window system under SDL's window. On Linux it is the X server,
// spoken to through Xlib (os/linux/window_system.cpp); on Windows there is no
// X server (os/windows/window_system.cpp): no X errors ever, and a window
// manager always looks after the window.

struct SDL_Window;  // only passed on: nothing of SDL is needed here

namespace talpa {

// Installs the process's handler for the X server's errors (idempotent).
// Called before SDL's video starts: SDL's X11 driver keeps the handler it
// finds and puts it back when it closes its connections, which is when the
// answers below are read.
//
// SDL wakes its own event wait by sending an event to the window over a
// second connection; when the window closes just then, the server answers
// that request with BadWindow. Those answers are dropped. Any other error is
// one line on standard error ("talpa: X error: ..."), the first only, and
// marks the run to end (WindowSystemFailed), which the window's next poll
// turns into the end of a closed window, with status 1. (Xlib's own handler
// would end the process on the spot: no exit banner, no resume file, the
// extraction folders left behind.)
void CatchWindowSystemErrors();
// An error that is not dropped has arrived since CatchWindowSystemErrors.
// Process-wide, as the handler is: an X error handler is given nothing of ours.
bool WindowSystemFailed();

// The run ends after such an error: asks the X server to destroy `window`,
// without waiting for an answer. SDL's own teardown (SDL_DestroyWindow, and
// SDL_Quit's) waits for the server to tell that the window was unmapped,
// which it never does when another client destroyed the window first: the
// caller leaves SDL's window to the end of the process.
void AbandonWindow(SDL_Window* window);

// Whether a window manager looks after `window`: without one, nobody acts on
// a request for full screen, so the window must be sized by hand. On X11, an
// EWMH window manager names its check window on the root window; any other
// video driver always has one.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace talpa

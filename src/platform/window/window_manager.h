#pragma once
// Whether a window manager looks after our window: without one, nobody acts
// on a request for full screen, so the window must be sized by hand.

struct SDL_Window;

namespace talpa {

bool WindowManagerRuns(SDL_Window* window);

// SDL wakes its own event wait by sending an event to the window over a
// second connection; when the window closes just then, the server answers
// that request with BadWindow, and Xlib's default handler would end the
// process with status 1 (before the banner, the exit snapshot or the resume
// file). Those answers are dropped; any other X error still ends the run as
// Xlib's handler does. Called before SDL's video starts; without X11 support
// nothing.
void DropWakeupsOfClosedWindows();

}  // namespace talpa

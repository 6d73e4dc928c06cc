#pragma once
// Whether a window manager looks after our window: without one, nobody acts
// on a request for full screen, so the window must be sized by hand.

struct SDL_Window;

namespace talpa {

bool WindowManagerRuns(SDL_Window* window);

}  // namespace talpa

#pragma once

struct SDL_Window;

namespace paso {

// Whether a window manager looks after the window's desktop. Without one (a bare X server, a kiosk
// session) nobody grants a request for fullscreen: the window keeps its size while the video driver
// already reports the display's, so the renderer must cover the display by itself.
class WindowManagerCheck {
public:
    // True when one runs, or when the video driver is not one that can tell (it then decides).
    static bool Runs(SDL_Window* window);
};

}  // namespace paso

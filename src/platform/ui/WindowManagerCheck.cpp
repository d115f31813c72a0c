#include "platform/ui/WindowManagerCheck.h"

#include <SDL.h>
#include <SDL_syswm.h>

// Xlib's macros (None, Bool, Status…) stay in this file. The build defines PASO_HAS_XLIB when it
// links Xlib.
#if defined(PASO_HAS_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#else
#undef PASO_HAS_XLIB
#endif

namespace paso {

bool WindowManagerCheck::Runs(SDL_Window* window) {
#ifdef PASO_HAS_XLIB
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its own window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool runs = status == Success && data && count == 1;
    if (data) XFree(data);
    return runs;
#else
    (void)window;
    return true;
#endif
}

}  // namespace paso

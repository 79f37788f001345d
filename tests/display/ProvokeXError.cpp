// Preloaded by the display tests: as a box sets up its text, an X error is provoked on its
// connection. PROVOKE_X_ERROR=stray: a request on a window that does not exist, which the box
// must survive; =own: the box's own window is destroyed, so that it cannot be shown at all.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

extern "C" XftDraw* XftDrawCreate(Display* display, Drawable drawable, Visual* visual, Colormap colormap)
{
    typedef XftDraw* (*XftDrawCreateProc)(Display*, Drawable, Visual*, Colormap);
    static XftDrawCreateProc real = reinterpret_cast<XftDrawCreateProc>(dlsym(RTLD_NEXT, "XftDrawCreate"));
    XftDraw* draw = real(display, drawable, visual, colormap);
    const char* mode = std::getenv("PROVOKE_X_ERROR");
    if (mode && std::strcmp(mode, "stray") == 0) {
        // An id of the box's own client that nothing was given, and a focus it cannot take.
        XDestroyWindow(display, drawable + 0x1000);
        XSetInputFocus(display, drawable, RevertToParent, CurrentTime);
    } else if (mode && std::strcmp(mode, "own") == 0)
        XDestroyWindow(display, drawable);
    return draw;
}

// The desktop of a web page: the browser's window.
#include "desktop/Desktop.h"

// A page is only ever shown in a browser that has its window.
bool DesktopUnreachable(char*, size_t)
{
    return false;
}

// The page's icon is the one its HTML names.
void SetWindowIcon()
{}

// A hidden page's frames are stopped by the browser.
void WatchWindowState()
{}

int MinimizedByWindowSystem(const SDL_Event&)
{
    return -1;
}

// The desktop on Windows.
#include "desktop/Desktop.h"

// A Windows session always has its desktop.
bool DesktopUnreachable(char*, size_t)
{
    return false;
}

// The window keeps the icon SDL's Windows driver gives it.
void SetWindowIcon()
{}

// SDL's Windows driver reports a minimized window itself.
void WatchWindowState()
{}

int MinimizedByWindowSystem(const SDL_Event&)
{
    return -1;
}

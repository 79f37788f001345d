// The desktop on Windows.
#include "desktop/Desktop.h"

#include <SDL/SDL_syswm.h>
#include <windows.h>

// A Windows session always has its desktop.
bool DesktopUnreachable(char*, size_t)
{
    return false;
}

// The window keeps the icon SDL's Windows driver gives it.
void SetWindowIcon()
{}

// SDL reports a window minimized only where it is minimized while active, but Windows may minimize
// a window that is not (from the taskbar, or wine from the window manager's side): its WM_SIZE
// says so every time. SDL is asked to hand on only that one of the messages it does not use.
static int KeepSizeMessages(const SDL_Event* event)
{
    return event->type != SDL_SYSWMEVENT || (event->syswm.msg && event->syswm.msg->msg == WM_SIZE);
}

void WatchWindowState()
{
    SDL_SetEventFilter(KeepSizeMessages);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

int MinimizedByWindowSystem(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->msg != WM_SIZE)
        return -1;
    const WPARAM kind = event.syswm.msg->wParam;
    return kind == SIZE_MINIMIZED ? 1 : kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED ? 0 : -1;
}

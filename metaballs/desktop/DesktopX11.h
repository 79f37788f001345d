// The X11 desktop around the program's windows: the monitors, the window manager and its focus,
// SDL's own window and the grabs it holds. The message box (MessageBoxX11.cpp) lives with them
// through these.
#pragma once

#include "desktop/BoxConduct.h"
#include "sdl/sdl.h"

#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

struct Area
{
    int x, y, width, height;
};

// The monitor a box belongs on: RandR's primary monitor, else Xinerama's first screen, else the
// whole screen.
Area PrimaryMonitor(Display* display, int screen);

// The window manager, where an EWMH one runs.
bool WindowManagerRunning(Display* display, int screen);
// The window the window manager has active, or None.
Window ActiveWindow(Display* display, int screen);
bool Viewable(Display* display, Window window);
// The server's time now, from the notification of an empty property change on `window`, which
// selects PropertyChangeMask.
Time ServerTime(Display* display, Window window);
// Asks the window manager to focus a window, as the user's own act at that time.
void RequestActiveWindow(Display* display, int screen, Window window, Time time);
// Waits, a second at most, until the window manager no longer lists the window among its clients.
void WaitUntilUnmanaged(Display* display, int screen, Window window);
// The client window that holds the focus, or None.
Window FocusedClient(Display* display);

// SDL's window, where SDL has one on X11.
bool SdlWindowInfo(SDL_SysWMinfo* info);
Window SdlManagedWindow(const SDL_SysWMinfo& info);
// How SDL's window holds the screen on X11 (BoxConduct.h names the kinds).
SdlFullScreen SdlX11FullScreen(Display* display);
// After a box: the window that had the focus before it, SDL's window where there is one.
Window FocusToGiveBack(Display* display);

// While SDL holds a full-screen surface it grabs the keyboard or the pointer, and a box on its
// own connection would get neither: let go for the box and take again what SDL held.
struct SdlGrab
{
    bool keyboard, pointer;
    SDL_SysWMinfo info;
};
SdlGrab ReleaseSdlGrab(Display* display);
void RestoreSdlGrab(const SdlGrab& grab);

// The identity a box shares with SDL's window: its class (the executable's name).
std::string ExecutableName();
void SetCardinal(Display* display, Window window, const char* name, long value);

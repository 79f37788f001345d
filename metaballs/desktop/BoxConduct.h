// How the X11 message box conducts itself on the desktop it finds: one standing for each pair of
// facts it can find when it opens, and what the box does in each. Needs no display.
#pragma once

// How SDL's window holds the screen on X11, if it does: classic SDL puts an override-redirect
// window above every managed one, SDL 2 asks the window manager to make its own window full
// screen. A full-screen surface that is no X11 window (SDL 2 on a Wayland compositor) is none.
enum SdlFullScreen { NoX11FullScreen, FullScreenAboveManager, FullScreenManaged };

// Where a box stands, from the two facts it finds when it opens: whether an EWMH window manager
// runs, and how SDL holds the screen.
enum BoxStanding {
    BoxOnBareServer,         // no window manager; SDL windowed, or no SDL window yet
    BoxAboveBareFullScreen,  // no window manager, above classic SDL's full-screen window
    BoxOverBareFullScreen,   // no EWMH window manager, over SDL 2's full-screen window
    BoxManaged,              // a window manager; nothing of SDL's full screen on X11
    BoxDialogOfFullScreen,   // a window manager keeps SDL 2's full-screen window
    BoxAboveManagedDesktop,  // a window manager, and classic SDL's full-screen window above it
    BoxStandingCount
};
BoxStanding StandingOf(bool windowManager, SdlFullScreen fullScreen);

// Who moves the keyboard focus: the window manager, asked with _NET_ACTIVE_WINDOW, or the box
// with XSetInputFocus once the window is viewable.
enum BoxFocusBy { FocusByRequest, FocusItself };

// What the box does in a standing.
struct BoxConduct
{
    bool overrideRedirect;      // unseen by any window manager
    bool transientForSdl;       // WM_TRANSIENT_FOR names SDL's window
    bool drawsOwnFrame;         // no window manager frames it
    BoxFocusBy takesFocus;      // when it opens
    bool grabsKeyboard;         // holds the keyboard while it is up (the focus where the grab fails)
    int sdlActiveRequests;      // how often it may ask for SDL's window to be made active; 0: never
    BoxFocusBy givesFocusBack;  // to the window that had it, when it closes
    bool waitsUntilUnmanaged;   // before its connection closes
};
BoxConduct ConductIn(BoxStanding standing);

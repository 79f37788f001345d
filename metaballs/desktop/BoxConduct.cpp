#include "desktop/BoxConduct.h"

BoxStanding StandingOf(bool windowManager, SdlFullScreen fullScreen)
{
    switch (fullScreen) {
    case FullScreenAboveManager:
        return windowManager ? BoxAboveManagedDesktop : BoxAboveBareFullScreen;
    case FullScreenManaged:
        return windowManager ? BoxDialogOfFullScreen : BoxOverBareFullScreen;
    case NoX11FullScreen:
        break;
    }
    return windowManager ? BoxManaged : BoxOnBareServer;
}

// Why each row is as it is:
// - Classic SDL's full-screen window is override-redirect, above every managed window: a box goes
//   above it only as override-redirect too. No window manager focuses such a box, and one may
//   take the focus back to the full-screen window, so the box holds the keyboard with a grab.
// - SDL 2's full-screen window is managed: the box is its dialog, transient for it, which window
//   managers and compositors keep above it; an override-redirect box may lie under it.
// - A full-screen surface that is no X11 window (SDL 2 drawing on a Wayland compositor itself)
//   keeps the keyboard from an override-redirect box, which X11 alone knows: the box is an
//   ordinary dialog, which the compositor shows above the surface and focuses.
// - A window a window manager runs is not the box's to focus: it asks. A managed box waits until
//   the window manager has let it go: the server hands a closed connection's window ids to the
//   next one, and a window manager still holding the old box would show the next in its frame.
// - A Wayland compositor sends keys to X11 only while its window manager has an X11 window
//   active, never for an override-redirect one alone: above classic SDL's full screen under a
//   window manager, the box asks for SDL's window to be made active, and again, three times at
//   most, if the window manager lets it go while the box is up, as one did 3 ms after making it
//   active while SDL's full screen settled.
// The columns line up with their header.
// clang-format off
static const BoxConduct Conducts[BoxStandingCount] = {
    // override  transient  frame  focus           grab   active  focus back      wait
    {  false,    false,     true,  FocusItself,    false, 0,      FocusItself,    false },  // BoxOnBareServer
    {  true,     false,     true,  FocusItself,    true,  0,      FocusItself,    false },  // BoxAboveBareFullScreen
    // A window manager without EWMH may still keep the dialog with its owner.
    {  false,    true,      true,  FocusItself,    false, 0,      FocusItself,    false },  // BoxOverBareFullScreen
    {  false,    false,     false, FocusByRequest, false, 0,      FocusByRequest, true  },  // BoxManaged
    {  false,    true,      false, FocusByRequest, false, 0,      FocusByRequest, true  },  // BoxDialogOfFullScreen
    {  true,     false,     true,  FocusItself,    true,  3,      FocusByRequest, false },  // BoxAboveManagedDesktop
};
// clang-format on

BoxConduct ConductIn(BoxStanding standing)
{
    return Conducts[standing];
}

// The parts of the X11 message box that need no display: its lines, its layout from a line height
// and text widths, what a key does, and how the box conducts itself on the desktop it finds.
#pragma once

#include <string>
#include <vector>

// The text's lines, split at LF; the CR of a CR LF is dropped.
std::vector<std::string> SplitLines(const char* text);

// The dpi the box's font is sized for: the Xft.dpi resource read as Xft reads it, where that gives
// a positive finite number; else the screen's own from its size in pixels and millimetres, as Xft
// reckons it without the resource; else 96. A dpi of zero gave fonts no box could be made for.
double FontDpi(const char* resource, int heightPixels, int heightMillimetres);

// Every measure follows the font's line height, so the box scales with the screen's dpi.
struct BoxMeasures
{
    int margin, lineGap, buttonGap, buttonHeight, buttonWidth, minWidth, line, focusLine;
};
struct BoxRectangle
{
    int x, y, width, height;
};
struct BoxLayout
{
    BoxMeasures measures;
    int width, height;
    BoxRectangle buttons[2];
};
// The box for lines of the given widths and one or two buttons whose labels are that wide.
BoxLayout LayOutBox(int lineHeight, const std::vector<int>& lineWidths, const int labelWidths[], int buttonCount);

enum BoxKeyEffect { KeyDoesNothing, KeyChoosesFocused, KeyAnswersYes, KeyAnswersNo, KeyAnswersOk, KeyMovesFocus };
// What a key (its X keysym, unshifted) does in a Yes/No box or in an OK box.
BoxKeyEffect EffectOfKey(unsigned long keysym, bool yesNo);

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

// The message box on X11: a small dialog window on a display connection of its own, so that it
// works before SDL has a window and after. Text through Xft, or the core font "fixed" where Xft
// finds no font. Without any display, or when the box cannot be shown, it writes to standard
// error and takes the default.
#include "desktop/BoxConduct.h"
#include "desktop/DesktopX11.h"
#include "desktop/MessageBox.h"
#include "desktop/MessageBoxLayout.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct Button
{
    const char* label;
    MessageBoxAnswer answer;
};

struct Dialog
{
    Display* display;
    int screen;
    Window window;
    GC gc;
    XftFont* xftFont;
    XftDraw* xftDraw;
    XftColor xftText;
    XFontStruct* coreFont;
    int ascent, lineHeight;
    Area monitor;      // where it stands
    BoxLayout layout;  // the measures, the size and the buttons' places
    unsigned long background, face, border, focusBorder, textPixel;
    std::vector<std::string> lines;
    Button buttons[2];
    int buttonCount;
    int focused;
    int pressed;
    BoxConduct conduct;  // what it does where it stands (MessageBoxLayout.cpp)
    Window giveBack;     // the window that has the focus after the box, SDL's where there is one
    int activeRequests;  // made for SDL's window while the box is up
    bool focusTaken;
    Time userTime;     // the server time at opening, then that of the user's last input
    Time focusAsked;   // when the box asked the window manager for the focus
    int focusRetakes;  // asked again since, having lost it at once
    bool userInput;    // a key or a button of the user's has reached the box
};

// While a box is up, X errors on its connection are never fatal; errors on any other connection
// (SDL's) go to the handler that was there before.
static Display* BoxDisplay;
static XErrorHandler PreviousErrorHandler;

static int IgnoreBoxError(Display* display, XErrorEvent* error)
{
    return display == BoxDisplay ? 0 : PreviousErrorHandler(display, error);
}

// Where no box can be shown, the user still learns what it said: the title and the first line
// as one line, as a terminal program would say it, and any further lines after it.
static void WriteToStandardError(const char* title, const char* text)
{
    const std::vector<std::string> lines = SplitLines(text);
    std::fprintf(stderr, "%s: %s\n", title, lines[0].c_str());
    for (size_t l = 1; l < lines.size(); l++)
        std::fprintf(stderr, "%s\n", lines[l].c_str());
}

static int TextWidth(const Dialog& d, const std::string& s)
{
    if (d.xftFont) {
        XGlyphInfo extents;
        XftTextExtentsUtf8(d.display, d.xftFont, reinterpret_cast<const FcChar8*>(s.data()), static_cast<int>(s.size()),
                           &extents);
        return extents.xOff;
    }
    return XTextWidth(d.coreFont, s.data(), static_cast<int>(s.size()));
}

static void DrawString(Dialog& d, int x, int baseline, const std::string& s)
{
    if (d.xftFont)
        XftDrawStringUtf8(d.xftDraw, &d.xftText, d.xftFont, x, baseline, reinterpret_cast<const FcChar8*>(s.data()),
                          static_cast<int>(s.size()));
    else {
        XSetForeground(d.display, d.gc, d.textPixel);
        XDrawString(d.display, d.window, d.gc, x, baseline, s.data(), static_cast<int>(s.size()));
    }
}

static unsigned long Pixel(Display* display, int screen, unsigned short r, unsigned short g, unsigned short b)
{
    XColor colour;
    colour.red = r * 257;
    colour.green = g * 257;
    colour.blue = b * 257;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, screen), &colour))
        return r + g + b > 384 ? WhitePixel(display, screen) : BlackPixel(display, screen);
    return colour.pixel;
}

static bool OpenFont(Dialog& d)
{
    const double dpi = FontDpi(XGetDefault(d.display, "Xft", "dpi"), DisplayHeight(d.display, d.screen),
                               DisplayHeightMM(d.display, d.screen));
    d.xftFont = XftFontOpen(d.display, d.screen, XFT_FAMILY, XftTypeString, "sans-serif", XFT_SIZE, XftTypeDouble, 10.0,
                            XFT_DPI, XftTypeDouble, dpi, nullptr);
    if (d.xftFont) {
        d.ascent = d.xftFont->ascent;
        d.lineHeight = d.xftFont->ascent + d.xftFont->descent;
        return true;
    }
    d.coreFont = XLoadQueryFont(d.display, "fixed");
    if (!d.coreFont)
        return false;
    d.ascent = d.coreFont->ascent;
    d.lineHeight = d.coreFont->ascent + d.coreFont->descent;
    return true;
}

// The text wraps where a line would make the box wider than its monitor, as the system's box does
// on Windows, with room left for a window manager's frame: the whole text is on screen.
static void Layout(Dialog& d)
{
    d.monitor = PrimaryMonitor(d.display, d.screen);
    const int maxTextWidth = std::max(d.lineHeight, d.monitor.width - 4 * d.lineHeight);
    d.lines = WrapLines(d.lines, maxTextWidth, [&d](const std::string& line) { return TextWidth(d, line); });
    int labelWidths[2];
    for (int b = 0; b < d.buttonCount; b++)
        labelWidths[b] = TextWidth(d, d.buttons[b].label);
    std::vector<int> lineWidths;
    for (const std::string& line : d.lines)
        lineWidths.push_back(TextWidth(d, line));
    d.layout = LayOutBox(d.lineHeight, lineWidths, labelWidths, d.buttonCount);
}

static void Draw(Dialog& d)
{
    const BoxMeasures& m = d.layout.measures;
    const int width = d.layout.width, height = d.layout.height;
    XSetForeground(d.display, d.gc, d.background);
    XFillRectangle(d.display, d.window, d.gc, 0, 0, width, height);
    if (d.conduct.drawsOwnFrame) {
        XSetForeground(d.display, d.gc, d.border);
        XSetLineAttributes(d.display, d.gc, 0, LineSolid, CapButt, JoinMiter);
        XDrawRectangle(d.display, d.window, d.gc, 0, 0, width - 1, height - 1);
    }
    int baseline = m.margin + d.ascent;
    for (const std::string& line : d.lines) {
        DrawString(d, m.margin, baseline, line);
        baseline += d.lineHeight + m.lineGap;
    }
    for (int b = 0; b < d.buttonCount; b++) {
        const BoxRectangle& button = d.layout.buttons[b];
        XSetForeground(d.display, d.gc, b == d.pressed ? d.border : d.face);
        XFillRectangle(d.display, d.window, d.gc, button.x, button.y, button.width, button.height);
        const bool focus = b == d.focused;
        const int line = focus ? m.focusLine : m.line;
        XSetForeground(d.display, d.gc, focus ? d.focusBorder : d.border);
        XSetLineAttributes(d.display, d.gc, line, LineSolid, CapButt, JoinMiter);
        XDrawRectangle(d.display, d.window, d.gc, button.x + line / 2, button.y + line / 2, button.width - line,
                       button.height - line);
        const std::string label = d.buttons[b].label;
        DrawString(d, button.x + (button.width - TextWidth(d, label)) / 2,
                   button.y + (button.height - d.lineHeight) / 2 + d.ascent, label);
    }
    XFlush(d.display);
}

// Where SDL's window is not active, it is asked to be, and the box's grab takes its keys. SDL
// has focused that window itself, and a window manager that counts a window active only once the
// focus moves to it would wait for ever: the box takes the focus first.
static void KeepSdlWindowActive(Dialog& d)
{
    if (d.giveBack == None || d.activeRequests >= d.conduct.sdlActiveRequests ||
        ActiveWindow(d.display, d.screen) == d.giveBack)
        return;
    d.activeRequests++;
    d.userTime = ServerTime(d.display, d.window);
    XSetInputFocus(d.display, d.window, RevertToParent, CurrentTime);
    RequestActiveWindow(d.display, d.screen, d.giveBack, d.userTime);
}

// Called on the box's MapNotify and on its Expose, which comes once it is viewable even where a
// window manager maps its frame later. A window that is not viewable cannot take the focus.
static void TakeFocus(Dialog& d)
{
    if (d.focusTaken)
        return;
    if (d.conduct.takesFocus == FocusByRequest) {
        // Stamped now: the window manager may have focused SDL's new window after the box was made.
        d.userTime = ServerTime(d.display, d.window);
        d.focusAsked = d.userTime;
        RequestActiveWindow(d.display, d.screen, d.window, d.userTime);
        d.focusTaken = true;
    } else if (Viewable(d.display, d.window)) {
        KeepSdlWindowActive(d);
        if (!d.conduct.grabsKeyboard ||
            XGrabKeyboard(d.display, d.window, True, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess)
            XSetInputFocus(d.display, d.window, RevertToParent, CurrentTime);
        d.focusTaken = true;
    }
}

// Called when the box loses the focus. A window that maps just after the box has taken it may
// take it over: mutter gives it to sdl12-compat's native Wayland window, which the help box
// follows, in about one start of three. A box that asked the window manager for the focus and
// loses it within a second of asking, before any key or button of the user's, asks again, twice
// at the most; a focus the user moves elsewhere later stays where the user put it.
static void RetakeLostFocus(Dialog& d)
{
    if (d.conduct.takesFocus != FocusByRequest || !d.focusTaken || d.userInput || d.focusRetakes >= 2)
        return;
    const Time now = ServerTime(d.display, d.window);
    if (now - d.focusAsked > 1000)
        return;
    d.focusRetakes++;
    d.userTime = now;
    RequestActiveWindow(d.display, d.screen, d.window, now);
}

static void GiveFocusBack(Dialog& d)
{
    if (d.giveBack == None)
        return;
    if (d.conduct.givesFocusBack == FocusByRequest)
        RequestActiveWindow(d.display, d.screen, d.giveBack, d.userTime);
    else if (Viewable(d.display, d.giveBack))
        XSetInputFocus(d.display, d.giveBack, RevertToParent, CurrentTime);
}

static void SetProperties(Dialog& d, const char* title)
{
    Display* display = d.display;
    XStoreName(display, d.window, title);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    // Above every other managed window.
    Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&above), 1);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, d.window, &deleteWindow, 1);
    if (d.conduct.transientForSdl && d.giveBack != None)
        XSetTransientForHint(display, d.window, d.giveBack);
    // A Yes/No box has no Cancel, so no close button either: the question must be answered. The
    // Motif hints name the functions a window manager may offer (here moving alone); some window
    // managers read the allowed actions instead.
    if (d.buttonCount == 2) {
        const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
        long hints[5] = { 1 /* functions given */, 4 /* move */, 0, 0, 0 };
        XChangeProperty(display, d.window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints),
                        5);
        Atom move = XInternAtom(display, "_NET_WM_ACTION_MOVE", False);
        XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_ALLOWED_ACTIONS", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&move), 1);
    }

    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PPosition | PMinSize | PMaxSize;
    size->min_width = size->max_width = d.layout.width;
    size->min_height = size->max_height = d.layout.height;
    XSetWMNormalHints(display, d.window, size);
    XFree(size);
    std::string name = ExecutableName();
    XClassHint* classHint = XAllocClassHint();
    classHint->res_name = &name[0];
    classHint->res_class = &name[0];
    XSetClassHint(display, d.window, classHint);
    XFree(classHint);
    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint;
    wmHints->input = True;
    XSetWMHints(display, d.window, wmHints);
    XFree(wmHints);

    char host[256] = "";
    gethostname(host, sizeof host - 1);
    char* hostList[] = { host };
    XTextProperty machine;
    if (XStringListToTextProperty(hostList, 1, &machine)) {
        XSetWMClientMachine(display, d.window, &machine);
        XFree(machine.value);
    }
    SetCardinal(display, d.window, "_NET_WM_PID", static_cast<long>(getpid()));
    SetCardinal(display, d.window, "_NET_WM_USER_TIME", static_cast<long>(d.userTime));
}

static int ButtonAt(const Dialog& d, int x, int y)
{
    for (int b = 0; b < d.buttonCount; b++) {
        const BoxRectangle& button = d.layout.buttons[b];
        if (x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height)
            return b;
    }
    return -1;
}

// Blocks until a button is chosen; returns false if the window went away unanswered.
static bool RunDialog(Dialog& d, bool yesNo, MessageBoxAnswer* answer)
{
    const Atom protocols = XInternAtom(d.display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d.display, "WM_DELETE_WINDOW", False);
    const Atom activeWindow = XInternAtom(d.display, "_NET_ACTIVE_WINDOW", False);
    for (;;) {
        XEvent event;
        XNextEvent(d.display, &event);
        switch (event.type) {
        case PropertyNotify:
            if (event.xproperty.atom == activeWindow && d.focusTaken)
                KeepSdlWindowActive(d);
            break;
        case Expose:
            if (event.xexpose.count == 0)
                Draw(d);
            TakeFocus(d);
            break;
        case MapNotify:
            TakeFocus(d);
            break;
        case FocusOut:
            if (event.xfocus.window == d.window && event.xfocus.mode == NotifyNormal &&
                event.xfocus.detail != NotifyInferior)
                RetakeLostFocus(d);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == d.window)
                return false;
            break;
        case KeyPress:
            d.userTime = event.xkey.time;
            d.userInput = true;
            switch (EffectOfKey(XLookupKeysym(&event.xkey, 0), yesNo)) {
            case KeyChoosesFocused:
                *answer = d.buttons[d.focused].answer;
                return true;
            case KeyAnswersYes:
                *answer = AnswerYes;
                return true;
            case KeyAnswersNo:
                *answer = AnswerNo;
                return true;
            case KeyAnswersOk:
                *answer = AnswerOk;
                return true;
            case KeyMovesFocus:
                d.focused = (d.focused + 1) % d.buttonCount;
                Draw(d);
                break;
            case KeyDoesNothing:
                break;
            }
            break;
        case ButtonPress:
            d.userTime = event.xbutton.time;
            d.userInput = true;
            if (event.xbutton.button == Button1) {
                d.pressed = ButtonAt(d, event.xbutton.x, event.xbutton.y);
                if (d.pressed >= 0)
                    d.focused = d.pressed;
                Draw(d);
            }
            break;
        case ButtonRelease:
            d.userTime = event.xbutton.time;
            if (event.xbutton.button == Button1) {
                const int released = ButtonAt(d, event.xbutton.x, event.xbutton.y);
                const int pressed = d.pressed;
                d.pressed = -1;
                if (released >= 0 && released == pressed) {
                    *answer = d.buttons[released].answer;
                    return true;
                }
                Draw(d);
            }
            break;
        case ClientMessage:
            // A close request dismisses an OK box; a question offers no way out but its answers.
            if (event.xclient.message_type == protocols && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow &&
                !yesNo) {
                if (event.xclient.data.l[1] != CurrentTime)
                    d.userTime = static_cast<Time>(event.xclient.data.l[1]);
                *answer = AnswerOk;
                return true;
            }
            break;
        default:
            break;
        }
    }
}

// Creates the window, centred on the primary monitor; returns false if the server refused it.
static bool CreateDialogWindow(Dialog& d, const char* title)
{
    const Area& monitor = d.monitor;
    const int width = d.layout.width, height = d.layout.height;
    const int x = monitor.x + std::max(0, (monitor.width - width) / 2);
    const int y = monitor.y + std::max(0, (monitor.height - height) / 2);
    XSetWindowAttributes attributes;
    attributes.background_pixel = d.background;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask |
                            PropertyChangeMask | FocusChangeMask;
    attributes.override_redirect = d.conduct.overrideRedirect;
    // No X border: a compositor may draw one short. Where no window manager frames the box, it
    // draws its own (Draw).
    d.window = XCreateWindow(d.display, RootWindow(d.display, d.screen), x, y, width, height, 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    d.gc = XCreateGC(d.display, d.window, 0, nullptr);
    if (d.xftFont) {
        d.xftDraw = XftDrawCreate(d.display, d.window, DefaultVisual(d.display, d.screen),
                                  DefaultColormap(d.display, d.screen));
        XftColorAllocName(d.display, DefaultVisual(d.display, d.screen), DefaultColormap(d.display, d.screen), "black",
                          &d.xftText);
    } else
        XSetFont(d.display, d.gc, d.coreFont->fid);
    XWindowAttributes created;
    if (!XGetWindowAttributes(d.display, d.window, &created)) {
        d.window = None;
        return false;
    }
    d.userTime = ServerTime(d.display, d.window);
    SetProperties(d, title);
    return true;
}

static void CloseDialog(Dialog& d)
{
    if (d.xftFont) {
        XftColorFree(d.display, DefaultVisual(d.display, d.screen), DefaultColormap(d.display, d.screen), &d.xftText);
        if (d.xftDraw)
            XftDrawDestroy(d.xftDraw);
        XftFontClose(d.display, d.xftFont);
    } else if (d.coreFont)
        XFreeFont(d.display, d.coreFont);
    if (d.gc)
        XFreeGC(d.display, d.gc);
    if (d.window) {
        XDestroyWindow(d.display, d.window);
        if (d.conduct.waitsUntilUnmanaged)
            WaitUntilUnmanaged(d.display, d.screen, d.window);
    }
    XSync(d.display, False);
    XCloseDisplay(d.display);
    XSetErrorHandler(PreviousErrorHandler);
    BoxDisplay = nullptr;
}

MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons)
{
    const bool yesNo = buttons == MessageBoxYesNo;
    const MessageBoxAnswer defaultAnswer = yesNo ? AnswerYes : AnswerOk;
    Dialog d = {};
    d.display = XOpenDisplay(nullptr);
    if (!d.display) {
        WriteToStandardError(title, text);
        return defaultAnswer;
    }
    // Xrender keeps a record per Display, found by address alone. Asked first, before Xft opens
    // a font, its close hook runs after Xft's, whose font cleanup would otherwise add a record
    // for the dying connection that outlives it; the next box's connection, given the same
    // address by malloc, would then send requests with an opcode read from freed memory.
    int renderEvent, renderError;
    XRenderQueryExtension(d.display, &renderEvent, &renderError);
    BoxDisplay = d.display;
    PreviousErrorHandler = XSetErrorHandler(IgnoreBoxError);

    d.screen = DefaultScreen(d.display);
    d.lines = SplitLines(text);
    if (yesNo) {
        d.buttons[0] = { "Yes", AnswerYes };
        d.buttons[1] = { "No", AnswerNo };
        d.buttonCount = 2;
    } else {
        d.buttons[0] = { "OK", AnswerOk };
        d.buttonCount = 1;
    }
    d.focused = 0;
    d.pressed = -1;
    if (!OpenFont(d)) {
        CloseDialog(d);
        WriteToStandardError(title, text);
        return defaultAnswer;
    }
    Layout(d);

    d.background = Pixel(d.display, d.screen, 0xEC, 0xEC, 0xEC);
    d.face = Pixel(d.display, d.screen, 0xFA, 0xFA, 0xFA);
    d.border = Pixel(d.display, d.screen, 0x88, 0x88, 0x88);
    d.focusBorder = Pixel(d.display, d.screen, 0x34, 0x65, 0xA4);
    d.textPixel = BlackPixel(d.display, d.screen);
    d.giveBack = FocusToGiveBack(d.display);
    d.conduct = ConductIn(StandingOf(WindowManagerRunning(d.display, d.screen), SdlX11FullScreen(d.display)));

    if (!CreateDialogWindow(d, title)) {
        CloseDialog(d);
        WriteToStandardError(title, text);
        return defaultAnswer;
    }
    const SdlGrab grab = ReleaseSdlGrab(d.display);
    // The window manager may let SDL's window go while the box is up.
    if (d.conduct.sdlActiveRequests > 0)
        XSelectInput(d.display, RootWindow(d.display, d.screen), PropertyChangeMask);
    XMapRaised(d.display, d.window);
    MessageBoxAnswer answer = defaultAnswer;
    const bool answered = RunDialog(d, yesNo, &answer);
    if (answered)
        XUnmapWindow(d.display, d.window);
    else
        d.window = None;
    GiveFocusBack(d);
    CloseDialog(d);
    RestoreSdlGrab(grab);
    if (!answered)
        WriteToStandardError(title, text);
    return answer;
}

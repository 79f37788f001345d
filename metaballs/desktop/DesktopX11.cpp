// The X11 desktop: monitors, the window manager, SDL's window and its grabs, and the application
// icon on that window.
#include "desktop/DesktopX11.h"
#include "desktop/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Answers questions about the X desktop for the program and its message box, and changes focus,
// grabs and the icon there. Queries run on a display connection the caller passes in, while
// releasing and retaking SDL's grabs and setting its icon go over SDL's own connection, inside its
// lock and unlock functions where it has them. Window manager state is read from properties on the
// root window, and whatever concerns SDL's window starts with SdlWindowInfo, whose info is usable
// only when it returns true. The functions keep no state between calls; what ReleaseSdlGrab finds
// travels in the SdlGrab that RestoreSdlGrab must be given afterwards.
bool DesktopUnreachable(char* text, size_t size)
{
    const char* name = std::getenv("DISPLAY");
    if (name && *name) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return false;
        }
    }
    // sdl12-compat can draw on a Wayland compositor itself.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Both are needed: the driver named as exactly "wayland" and a WAYLAND_DISPLAY. Either one
    // alone still counts as unreachable.
    if (driver && std::strcmp(driver, "wayland") == 0 && std::getenv("WAYLAND_DISPLAY"))
        return false;
    // An empty DISPLAY is reported like an unset one, which also keeps a null name out of the
    // other message.
    if (!name || !*name)
        std::snprintf(text, size, "no X display to open a window on: DISPLAY is not set");
    else
        std::snprintf(text, size, "the X display \"%s\" cannot be opened", name);
    return true;
}

// A box centred on the whole screen would straddle two monitors.
Area PrimaryMonitor(Display* display, int screen)
{
    // The whole screen is the fallback, replaced only by a query that returns at least one
    // monitor.
    Area area = { 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen) };
    int eventBase, errorBase, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5, so 1.4 falls through to Xinerama while 1.5 and 2.0 pass.
    if (XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
        if (monitors && count > 0) {
            const XRRMonitorInfo* chosen = &monitors[0];
            // With no monitor marked primary the first one stays chosen; if several were marked,
            // the last would win.
            for (int m = 0; m < count; m++)
                if (monitors[m].primary)
                    chosen = &monitors[m];
            // Copied before the list is freed, because chosen points into it.
            area = { chosen->x, chosen->y, chosen->width, chosen->height };
            XRRFreeMonitors(monitors);
            return area;
        }
        if (monitors)
            XRRFreeMonitors(monitors);
    }
    if (XineramaQueryExtension(display, &eventBase, &errorBase) && XineramaIsActive(display)) {
        int count = 0;
        XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
        if (screens && count > 0)
            area = { screens[0].x_org, screens[0].y_org, screens[0].width, screens[0].height };
        if (screens)
            XFree(screens);
    }
    return area;
}

// The windows a property of type WINDOW lists, none where it is absent or of another type.
static std::vector<Window> WindowsProperty(Display* display, Window window, Atom property)
{
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::vector<Window> windows;
    // The length counts 32-bit units, so at most 4096 windows are read and any beyond them are
    // left out.
    if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_WINDOW && format == 32) {
        // Xlib returns format 32 items as longs, the size of a Window, so the cast also holds
        // where a long has 64 bits.
        const Window* list = reinterpret_cast<const Window*>(data);
        windows.assign(list, list + count);
    }
    // Xlib may hand over a buffer even when the type or format was refused, so it is freed outside
    // the test.
    if (data)
        XFree(data);
    return windows;
}

static Window WindowProperty(Display* display, Window window, Atom property)
{
    const std::vector<Window> windows = WindowsProperty(display, window, property);
    // A list of several windows gives None, just as an empty or absent one does.
    return windows.size() == 1 ? windows[0] : None;
}

void WaitUntilUnmanaged(Display* display, int screen, Window window)
{
    const Atom clients = XInternAtom(display, "_NET_CLIENT_LIST", False);
    // 100 looks with 10,000 microseconds after each make the one second. An absent client list
    // reads as empty, so without such a window manager the first look returns.
    for (int look = 0; look < 100; look++) {
        const std::vector<Window> listed = WindowsProperty(display, RootWindow(display, screen), clients);
        if (std::find(listed.begin(), listed.end(), window) == listed.end())
            return;
        usleep(10000);
    }
}

// An EWMH window manager names a window of its own on the root, and the window names itself.
bool WindowManagerRunning(Display* display, int screen)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window wm = WindowProperty(display, RootWindow(display, screen), check);
    // The second lookup rules out a property left on the root by a window manager that has gone.
    // If the window it names no longer exists, the lookup raises an X error, so the connection
    // needs an error handler that does not exit.
    return wm != None && WindowProperty(display, wm, check) == wm;
}

Window ActiveWindow(Display* display, int screen)
{
    return WindowProperty(display, RootWindow(display, screen), XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
}

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

Time ServerTime(Display* display, Window window)
{
    const Atom atom = XInternAtom(display, "METABALLS_TIMESTAMP", False);
    // Appending zero items leaves the value as it was, yet the server still sends a PropertyNotify
    // stamped with its time.
    XChangeProperty(display, window, atom, XA_WINDOW, 32, PropModeAppend, nullptr, 0);
    XEvent event;
    // Changes of other properties on this window that arrive first are taken off the queue and
    // dropped, while other kinds of event stay queued for the caller. Without PropertyChangeMask
    // selected this would wait for ever.
    do
        XWindowEvent(display, window, PropertyChangeMask, &event);
    while (event.xproperty.atom != atom);
    XDeleteProperty(display, window, atom);
    return event.xproperty.time;
}

void RequestActiveWindow(Display* display, int screen, Window window, Time time)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // from an application
    event.xclient.data.l[1] = static_cast<long>(time);
    event.xclient.data.l[2] = None;
    // Sent to the root with these masks, the message reaches the window manager, which holds the
    // substructure redirect. It is only queued here and leaves with the connection's next flush.
    XSendEvent(display, RootWindow(display, screen), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The window's parent and the root, false where the server knows no such window.
static bool QueryParent(Display* display, Window window, Window* parent, Window* root)
{
    Window* children = nullptr;
    unsigned int childCount;
    if (!XQueryTree(display, window, root, parent, &children, &childCount))
        return false;
    if (children)
        XFree(children);
    return true;
}

// The client is the window a window manager marks with WM_STATE.
Window FocusedClient(Display* display)
{
    Window focus = None;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    // The focus may lie on a child of the client, so the search climbs from it. None and
    // PointerRoot are focus values that name no real window, and both end in None.
    for (Window window = focus; window != None && window != PointerRoot;) {
        Atom type = None;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // A length of zero fetches no data: the returned type alone tells whether the property
        // exists.
        XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        if (type != None)
            return window;
        Window root, parent;
        if (!QueryParent(display, window, &parent, &root))
            return None;
        if (parent == root)
            return focus;  // with no window manager, the top-level window itself
        // If the focus is the root itself, its parent is None, which ends the loop.
        window = parent;
    }
    return None;
}

// The user expects the keys of SDL's window once the box is gone.
bool SdlWindowInfo(SDL_SysWMinfo* info)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface())
        return false;
    // SDL_GetWMInfo checks this version before filling in the rest, so it must be set first.
    SDL_VERSION(&info->version);
    // Compared with 1 because the call can also return -1, which a plain truth test would take for
    // success.
    return SDL_GetWMInfo(info) == 1 && info->subsystem == SDL_SYSWM_X11 && info->info.x11.display;
}

// The window a window manager manages and SDL reads the keyboard from.
Window SdlManagedWindow(const SDL_SysWMinfo& info)
{
    return info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
}

SdlFullScreen SdlX11FullScreen(Display* display)
{
    SDL_SysWMinfo info;
    // The order matters: SdlWindowInfo has established that there is a video surface before its
    // flags are read.
    if (!SdlWindowInfo(&info) || !(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN))
        return NoX11FullScreen;
    // The top-level window that holds SDL's drawing window says which kind it is.
    Window window = info.info.x11.window;
    for (;;) {
        Window root, parent;
        // Window ids are valid across the whole server, so SDL's window can be looked up on the
        // caller's connection.
        if (!QueryParent(display, window, &parent, &root))
            return NoX11FullScreen;
        if (parent == root || parent == None)
            break;
        window = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return NoX11FullScreen;
    // Under a window manager, StandingOf turns the first into BoxAboveManagedDesktop and the
    // second into BoxDialogOfFullScreen.
    return attributes.override_redirect ? FullScreenAboveManager : FullScreenManaged;
}

Window FocusToGiveBack(Display* display)
{
    SDL_SysWMinfo info;
    if (SdlWindowInfo(&info))
        return SdlManagedWindow(info);
    return FocusedClient(display);
}

// The class SDL gives its window: the executable's name, for both name and class.
std::string ExecutableName()
{
    char path[4096];
    // readlink writes no terminator, so one byte is kept back for it; a longer path is cut at 4095
    // bytes.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "metaballs";
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void SetCardinal(Display* display, Window window, const char* name, long value)
{
    XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

// Whether another client holds the keyboard or pointer, seen from the box's own connection.
static void ProbeGrabs(Display* display, bool* keyboard, bool* pointer)
{
    // Only AlreadyGrabbed counts as held; a grab that fails for another reason reads as free.
    const Window root = DefaultRootWindow(display);
    *keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == AlreadyGrabbed;
    *pointer =
        XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == AlreadyGrabbed;
    // A probe that succeeded now holds the grab itself and must let go. Ungrabbing does not touch
    // a grab held by another client.
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
}

SdlGrab ReleaseSdlGrab(Display* display)
{
    // Zeroed, so that each early return with nothing held makes RestoreSdlGrab do nothing.
    SdlGrab grab = {};
    if (!SdlWindowInfo(&grab.info))
        return grab;
    ProbeGrabs(display, &grab.keyboard, &grab.pointer);
    if (!grab.keyboard && !grab.pointer)
        return grab;
    const auto& x11 = grab.info.info.x11;
    if (x11.lock_func)
        x11.lock_func();
    // The server lets only the client that holds a grab release it, so this has to go over SDL's
    // connection.
    XUngrabPointer(x11.display, CurrentTime);
    XUngrabKeyboard(x11.display, CurrentTime);
    // Requests on two connections have no fixed order. Waiting here ensures the server has
    // processed the release before the box tries its own keyboard grab.
    XSync(x11.display, False);
    if (x11.unlock_func)
        x11.unlock_func();
    return grab;
}

// Call this once the box's connection is closed: while the box still held the keyboard, SDL's grab
// would be refused, and the result is not looked at.
void RestoreSdlGrab(const SdlGrab& grab)
{
    if (!grab.keyboard && !grab.pointer)
        return;
    const auto& x11 = grab.info.info.x11;
    if (x11.lock_func)
        x11.lock_func();
    // The pointer is confined to SDL's drawing window again, whereas the keyboard below goes to
    // the managed window, where SDL reads its keys.
    if (grab.pointer)
        XGrabPointer(x11.display, x11.window, True, 0, GrabModeAsync, GrabModeAsync, x11.window, None, CurrentTime);
    if (grab.keyboard)
        XGrabKeyboard(x11.display, SdlManagedWindow(grab.info), True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XSync(x11.display, False);
    if (x11.unlock_func)
        x11.unlock_func();
}

void SetWindowIcon()
{
    SDL_SysWMinfo info;
    if (!SdlWindowInfo(&info))
        return;
    const auto& x11 = info.info.x11;
    // Xlib takes 32-bit property items as longs.
    std::vector<long> icon(WindowIconData, WindowIconData + WindowIconLength);
    if (x11.lock_func)
        x11.lock_func();
    // The last argument counts items, not bytes, so it is the array's length whatever the size of
    // a long.
    XChangeProperty(x11.display, SdlManagedWindow(info), XInternAtom(x11.display, "_NET_WM_ICON", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<unsigned char*>(icon.data()), WindowIconLength);
    // No reply is needed, so a flush is enough to send the icon without waiting for the server.
    XFlush(x11.display);
    if (x11.unlock_func)
        x11.unlock_func();
}

// SDL 1.2 takes a window for minimized only when it is unmapped, but a compositing window manager
// (mutter) keeps a minimized window mapped and says so only in its WM_STATE: SDL is asked to hand
// on, of the X events it does not use, the changes of that property, which its window is made to
// report.
static Atom WmState = None;

static int KeepWmStateChanges(const SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT || !event->syswm.msg)
        return 1;
    const XEvent& xevent = event->syswm.msg->event.xevent;
    return xevent.type == PropertyNotify && xevent.xproperty.atom == WmState;
}

void WatchWindowState()
{
    SDL_SysWMinfo info;
    if (!SdlWindowInfo(&info))
        return;
    const auto& x11 = info.info.x11;
    if (x11.lock_func)
        x11.lock_func();
    WmState = XInternAtom(x11.display, "WM_STATE", False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x11.display, SdlManagedWindow(info), &attributes))
        XSelectInput(x11.display, SdlManagedWindow(info), attributes.your_event_mask | PropertyChangeMask);
    XFlush(x11.display);
    if (x11.unlock_func)
        x11.unlock_func();
    SDL_SetEventFilter(KeepWmStateChanges);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

int MinimizedByWindowSystem(const SDL_Event& event)
{
    SDL_SysWMinfo info;
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11 ||
        !SdlWindowInfo(&info))
        return -1;
    const XEvent& xevent = event.syswm.msg->event.xevent;
    const auto& x11 = info.info.x11;
    if (xevent.type != PropertyNotify || xevent.xproperty.window != SdlManagedWindow(info))
        return -1;
    if (x11.lock_func)
        x11.lock_func();
    int said = -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The state now, not when the event was sent: of several changes queued, the last one holds.
    if (xevent.xproperty.atom == WmState &&
        XGetWindowProperty(x11.display, xevent.xproperty.window, WmState, 0, 1, False, WmState, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count == 1) {
        const long state = *reinterpret_cast<long*>(data);
        said = state == IconicState ? 1 : state == NormalState ? 0 : -1;
    }
    if (data)
        XFree(data);
    if (x11.unlock_func)
        x11.unlock_func();
    return said;
}

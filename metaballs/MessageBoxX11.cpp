// The message box on X11: a small dialog window of its own, on its own display connection, so
// it works before SDL has a window and after. Text through Xft, or the core font "fixed" where
// Xft finds no font. Without any display it writes to standard error and takes the default.
#include "MessageBox.h"

#include "sdl/sdl.h"

#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// In pixels, whatever the font. A question's button row is 2 * 88 + 12 = 188 wide, 220 with both
// margins, so Layout's minimum of 240 decides the box's width unless a text line is wider than
// 208.
const int Margin = 16;
const int LineGap = 4;
const int ButtonWidth = 88;
const int ButtonGap = 12;

// The label is a string literal and is not owned. The rectangle is in window coordinates and stays
// zero until Layout fills it, so hit tests and drawing must come after that.
struct Button
{
    const char* label;
    MessageBoxAnswer answer;
    int x, y, width, height;
};

// Everything one box needs, zeroed by ShowMessageBox before use. After OpenFont exactly one of
// xftFont and coreFont is set, and a null xftFont is how the other functions choose the core font;
// xftDraw and xftText are valid only beside an Xft font.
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
    unsigned long background, face, border, focusBorder, textPixel;
    std::vector<std::string> lines;
    Button buttons[2];
    int buttonCount;
    // Index of the button that Return, Enter and Space choose; always a valid one.
    int focused;
    // Index of the button held down with the mouse, -1 when there is none.
    int pressed;
    int width, height;
};

// Gives at least one line, even for empty text, which Layout's height relies on. "a\r\nb\n"
// becomes "a", "b" and an empty third line; a CR without an LF after it stays in its line.
std::vector<std::string> SplitLines(const char* text)
{
    std::vector<std::string> lines(1);
    for (const char* c = text; *c; c++) {
        // Looking one character ahead stays in bounds: c[0] is not the terminator here, so c[1] is
        // at worst the terminator itself.
        if (c[0] == '\r' && c[1] == '\n')
            continue;
        if (*c == '\n')
            lines.emplace_back();
        else
            lines.back() += *c;
    }
    return lines;
}

int TextWidth(const Dialog& d, const std::string& s)
{
    if (d.xftFont) {
        XGlyphInfo extents;
        XftTextExtentsUtf8(d.display, d.xftFont, reinterpret_cast<const FcChar8*>(s.data()),
                           static_cast<int>(s.size()), &extents);
        // The advance, not the inked width, so spaces at the ends count too.
        return extents.xOff;
    }
    return XTextWidth(d.coreFont, s.data(), static_cast<int>(s.size()));
}

void DrawString(Dialog& d, int x, int baseline, const std::string& s)
{
    if (d.xftFont)
        XftDrawStringUtf8(d.xftDraw, &d.xftText, d.xftFont, x, baseline,
                          reinterpret_cast<const FcChar8*>(s.data()), static_cast<int>(s.size()));
    else {
        // Xft takes its colour as an argument, but core text uses the GC's foreground, which Draw
        // keeps changing for its rectangles; so it is set again for each string.
        XSetForeground(d.display, d.gc, d.textPixel);
        XDrawString(d.display, d.window, d.gc, x, baseline, s.data(), static_cast<int>(s.size()));
    }
}

// Needs the colour map to have an entry to give; when it has none, the sum of the components picks
// white or black. The background, 3 * 0xEC = 708, turns white; the focus border, 52 + 101 + 164 =
// 317, turns black.
unsigned long Pixel(Display* display, int screen, unsigned short r, unsigned short g, unsigned short b)
{
    XColor colour;
    // X components have 16 bits. Multiplying by 257 repeats the byte, 0xEC to 0xECEC, so that 255
    // reaches the full 65535.
    colour.red = r * 257;
    colour.green = g * 257;
    colour.blue = b * 257;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, DefaultColormap(display, screen), &colour))
        return r + g + b > 384 ? WhitePixel(display, screen) : BlackPixel(display, screen);
    return colour.pixel;
}

// Must run before Layout, which measures with the chosen font. False means neither font could be
// opened and no box can be shown.
bool OpenFont(Dialog& d)
{
    d.xftFont = XftFontOpenName(d.display, d.screen, "sans-serif:size=10");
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

void Layout(Dialog& d)
{
    int textWidth = 0;
    for (const std::string& line : d.lines)
        textWidth = std::max(textWidth, TextWidth(d, line));
    const int buttonHeight = d.lineHeight + 12;
    const int buttonsWidth = d.buttonCount * ButtonWidth + (d.buttonCount - 1) * ButtonGap;
    d.width = std::max(textWidth, buttonsWidth) + 2 * Margin;
    d.width = std::max(d.width, 240);
    // The gap lies between lines only, so the one counted after the last line is taken off.
    const int textHeight = static_cast<int>(d.lines.size()) * (d.lineHeight + LineGap) - LineGap;
    d.height = Margin + textHeight + Margin + buttonHeight + Margin;
    int x = (d.width - buttonsWidth) / 2;
    for (int b = 0; b < d.buttonCount; b++) {
        d.buttons[b].x = x;
        d.buttons[b].y = d.height - Margin - buttonHeight;
        d.buttons[b].width = ButtonWidth;
        d.buttons[b].height = buttonHeight;
        x += ButtonWidth + ButtonGap;
    }
}

// Repaints the whole window from the Dialog's state, so a change to focused or pressed shows only
// once this is called.
void Draw(Dialog& d)
{
    XSetForeground(d.display, d.gc, d.background);
    XFillRectangle(d.display, d.window, d.gc, 0, 0, d.width, d.height);
    int baseline = Margin + d.ascent;
    for (const std::string& line : d.lines) {
        DrawString(d, Margin, baseline, line);
        baseline += d.lineHeight + LineGap;
    }
    for (int b = 0; b < d.buttonCount; b++) {
        const Button& button = d.buttons[b];
        XSetForeground(d.display, d.gc, b == d.pressed ? d.border : d.face);
        XFillRectangle(d.display, d.window, d.gc, button.x, button.y, button.width, button.height);
        const bool focus = b == d.focused;
        XSetForeground(d.display, d.gc, focus ? d.focusBorder : d.border);
        XSetLineAttributes(d.display, d.gc, focus ? 2 : 1, LineSolid, CapButt, JoinMiter);
        // X draws an outline one pixel wider and higher than the size it is given: 87 for a button
        // of 88 covers columns x to x + 87.
        XDrawRectangle(d.display, d.window, d.gc, button.x, button.y, button.width - 1, button.height - 1);
        const std::string label = button.label;
        // Centres the line's full height in the button, then goes down by the ascent, since text
        // is placed by its baseline. In a button 28 high, a line of 16 with an ascent of 13 has
        // its baseline 6 + 13 = 19 below the top.
        DrawString(d, button.x + (button.width - TextWidth(d, label)) / 2,
                   button.y + (button.height - d.lineHeight) / 2 + d.ascent, label);
    }
    XFlush(d.display);
}

// Called after Layout, whose size it fixes, and before the window is mapped, when a window manager
// reads these properties.
void SetProperties(Dialog& d, const char* title)
{
    Display* display = d.display;
    XStoreName(display, d.window, title);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title),
                    static_cast<int>(std::strlen(title)));
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib takes format 32 data as an array of longs, whatever their size in memory; an Atom is an
    // unsigned long, so its address can be passed as it is.
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    // Above everything, a full-screen surface included.
    Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    // Writing this property directly works only while the window is unmapped; on a mapped window
    // the change has to be asked for with a message to the root window.
    XChangeProperty(display, d.window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&above), 1);
    // With this protocol a close request arrives as a ClientMessage that RunDialog can judge.
    // Without it the window manager may cut the connection, and Xlib then ends the process.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, d.window, &deleteWindow, 1);

    XSizeHints* size = XAllocSizeHints();
    size->flags = PPosition | PMinSize | PMaxSize;
    // Equal limits keep the window from being resized, since the layout is computed once and Draw
    // does not adapt to another size.
    size->min_width = size->max_width = d.width;
    size->min_height = size->max_height = d.height;
    XSetWMNormalHints(display, d.window, size);
    XFree(size);
    XClassHint* classHint = XAllocClassHint();
    classHint->res_name = const_cast<char*>("metaballs");
    classHint->res_class = const_cast<char*>("Metaballs");
    XSetClassHint(display, d.window, classHint);
    XFree(classHint);
    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint;
    wmHints->input = True;
    XSetWMHints(display, d.window, wmHints);
    XFree(wmHints);
}

// The right and bottom edges are exclusive: a button at x = 76, 88 wide, takes 76 to 163. The gap
// between buttons and the rest of the box give -1.
int ButtonAt(const Dialog& d, int x, int y)
{
    for (int b = 0; b < d.buttonCount; b++) {
        const Button& button = d.buttons[b];
        if (x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height)
            return b;
    }
    return -1;
}

// Blocks until a button is chosen; returns its answer.
MessageBoxAnswer RunDialog(Dialog& d, bool yesNo)
{
    // Interning a name again on the same server gives the same atom, so these match the ones
    // SetProperties registered.
    const Atom protocols = XInternAtom(d.display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d.display, "WM_DELETE_WINDOW", False);
    for (;;) {
        XEvent event;
        XNextEvent(d.display, &event);
        switch (event.type) {
        case Expose:
            // The count says how many Expose events of the same group still follow; one full
            // repaint at the last covers them all.
            if (event.xexpose.count == 0)
                Draw(d);
            break;
        case MapNotify:
            // Waits for the map event because the server refuses the focus to a window that is not
            // viewable.
            XSetInputFocus(d.display, d.window, RevertToPointerRoot, CurrentTime);
            break;
        case KeyPress: {
            // Index 0 ignores the modifiers, so Y matches XK_y with Shift or Caps Lock as well.
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter || key == XK_space)
                return d.buttons[d.focused].answer;
            if (yesNo && key == XK_y)
                return AnswerYes;
            if (yesNo && key == XK_n)
                return AnswerNo;
            if (!yesNo && key == XK_Escape)
                return AnswerOk;
            if (key == XK_Tab || key == XK_ISO_Left_Tab || key == XK_Left || key == XK_Right ||
                key == XK_Up || key == XK_Down) {
                // With two buttons, forwards and backwards are the same step, so every focus key
                // shares it. An OK box stays at (0 + 1) % 1 = 0.
                d.focused = (d.focused + 1) % d.buttonCount;
                Draw(d);
            }
            break;
        }
        case ButtonPress:
            if (event.xbutton.button == Button1) {
                d.pressed = ButtonAt(d, event.xbutton.x, event.xbutton.y);
                if (d.pressed >= 0)
                    d.focused = d.pressed;
                Draw(d);
            }
            break;
        case ButtonRelease:
            if (event.xbutton.button == Button1) {
                // A click counts only when press and release hit the same button, so dragging off
                // before letting go cancels it. The server's automatic grab during a press reports
                // the release here even when it happens outside the window.
                const int released = ButtonAt(d, event.xbutton.x, event.xbutton.y);
                const int pressed = d.pressed;
                d.pressed = -1;
                if (released >= 0 && released == pressed)
                    return d.buttons[released].answer;
                Draw(d);
            }
            break;
        case ClientMessage:
            // A close request dismisses an OK box; a question offers no way out but its answers.
            if (event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow && !yesNo)
                return AnswerOk;
            break;
        default:
            break;
        }
    }
}

// While SDL holds a full-screen surface it grabs the keyboard or the pointer, and a box on its
// own connection would get neither: let go for the box and take again what SDL held.
struct SdlGrab
{
    // Whether each was held when the box opened. With both false RestoreSdlGrab does nothing, and
    // info may then be unfilled.
    bool keyboard, pointer;
    SDL_SysWMinfo info;
};

// Whether another client holds the keyboard or pointer, seen from the box's own connection.
void ProbeGrabs(Display* display, bool* keyboard, bool* pointer)
{
    const Window root = DefaultRootWindow(display);
    *keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == AlreadyGrabbed;
    *pointer = XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
               AlreadyGrabbed;
    // A successful probe has itself taken the grab and must give it back. Where another client
    // holds it, the ungrab has no effect.
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
}

// Called before the box is mapped. A result with both flags false means there is nothing to take
// back later: SDL has no video surface, does not run on X11, or nothing was grabbed.
SdlGrab ReleaseSdlGrab(Display* display)
{
    SdlGrab grab = {};
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface())
        return grab;
    // SDL_GetWMInfo reads the version from the structure first and fails if it is not filled in.
    SDL_VERSION(&grab.info.version);
    if (SDL_GetWMInfo(&grab.info) != 1 || grab.info.subsystem != SDL_SYSWM_X11 || !grab.info.info.x11.display)
        return grab;
    // Asked on the box's connection because a client that already holds a grab may simply grab
    // again: on SDL's own connection the answer would not be AlreadyGrabbed.
    ProbeGrabs(display, &grab.keyboard, &grab.pointer);
    if (!grab.keyboard && !grab.pointer)
        return grab;
    const auto& x11 = grab.info.info.x11;
    if (x11.lock_func)
        x11.lock_func();
    // A grab belongs to the connection that made it, so only SDL's display can release it; the
    // lock functions keep SDL's own use of that display out meanwhile.
    XUngrabPointer(x11.display, CurrentTime);
    XUngrabKeyboard(x11.display, CurrentTime);
    // Requests on two connections have no fixed order, so this waits until the server has handled
    // the release before the box appears through the other one.
    XSync(x11.display, False);
    if (x11.unlock_func)
        x11.unlock_func();
    return grab;
}

void RestoreSdlGrab(const SdlGrab& grab)
{
    if (!grab.keyboard && !grab.pointer)
        return;
    const auto& x11 = grab.info.info.x11;
    if (x11.lock_func)
        x11.lock_func();
    // The pointer is confined to SDL's window again, and owner_events keeps events going to SDL's
    // windows as usual.
    if (grab.pointer)
        XGrabPointer(x11.display, x11.window, True, 0, GrabModeAsync, GrabModeAsync, x11.window, None, CurrentTime);
    if (grab.keyboard)
        XGrabKeyboard(x11.display, x11.wmwindow ? x11.wmwindow : x11.window, True, GrabModeAsync, GrabModeAsync,
                      CurrentTime);
    XSync(x11.display, False);
    if (x11.unlock_func)
        x11.unlock_func();
}

} // namespace

// Blocks until there is an answer. Font, layout, window and properties must come in that order,
// each using the one before. Without a display or a font the text goes to standard error and the
// answer is Yes or OK at once.
MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons)
{
    const bool yesNo = buttons == MessageBoxYesNo;
    const MessageBoxAnswer defaultAnswer = yesNo ? AnswerYes : AnswerOk;
    Dialog d = {};
    d.display = XOpenDisplay(nullptr);
    if (!d.display) {
        std::fprintf(stderr, "%s\n", title);
        for (const std::string& line : SplitLines(text))
            std::fprintf(stderr, "%s\n", line.c_str());
        return defaultAnswer;
    }
    d.screen = DefaultScreen(d.display);
    d.lines = SplitLines(text);
    if (yesNo) {
        d.buttons[0] = { "Yes", AnswerYes, 0, 0, 0, 0 };
        d.buttons[1] = { "No", AnswerNo, 0, 0, 0, 0 };
        d.buttonCount = 2;
    } else {
        d.buttons[0] = { "OK", AnswerOk, 0, 0, 0, 0 };
        d.buttonCount = 1;
    }
    d.focused = 0;
    d.pressed = -1;
    if (!OpenFont(d)) {
        XCloseDisplay(d.display);
        std::fprintf(stderr, "%s\n%s\n", title, text);
        return defaultAnswer;
    }
    Layout(d);

    d.background = Pixel(d.display, d.screen, 0xEC, 0xEC, 0xEC);
    d.face = Pixel(d.display, d.screen, 0xFA, 0xFA, 0xFA);
    d.border = Pixel(d.display, d.screen, 0x88, 0x88, 0x88);
    d.focusBorder = Pixel(d.display, d.screen, 0x34, 0x65, 0xA4);
    d.textPixel = BlackPixel(d.display, d.screen);

    // Centred on the default screen: a box of 240 x 92 on 1920 x 1080 goes to 840, 494.
    const int x = (DisplayWidth(d.display, d.screen) - d.width) / 2;
    const int y = (DisplayHeight(d.display, d.screen) - d.height) / 2;
    XSetWindowAttributes attributes;
    attributes.background_pixel = d.background;
    // StructureNotifyMask is what brings the MapNotify on which RunDialog takes the focus.
    // ClientMessage needs no mask.
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    d.window = XCreateWindow(d.display, RootWindow(d.display, d.screen), x, y, d.width, d.height, 1,
                             CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                             &attributes);
    SetProperties(d, title);
    d.gc = XCreateGC(d.display, d.window, 0, nullptr);
    if (d.xftFont) {
        d.xftDraw = XftDrawCreate(d.display, d.window, DefaultVisual(d.display, d.screen),
                                  DefaultColormap(d.display, d.screen));
        XftColorAllocName(d.display, DefaultVisual(d.display, d.screen), DefaultColormap(d.display, d.screen),
                          "black", &d.xftText);
    } else
        XSetFont(d.display, d.gc, d.coreFont->fid);

    // Before mapping, so that the box can receive keys and clicks from the start.
    const SdlGrab grab = ReleaseSdlGrab(d.display);
    XMapRaised(d.display, d.window);
    const MessageBoxAnswer answer = RunDialog(d, yesNo);

    XUnmapWindow(d.display, d.window);
    // Mirrors the set-up: the Xft objects exist only with an Xft font, and all of them need the
    // display still open.
    if (d.xftFont) {
        XftColorFree(d.display, DefaultVisual(d.display, d.screen), DefaultColormap(d.display, d.screen), &d.xftText);
        XftDrawDestroy(d.xftDraw);
        XftFontClose(d.display, d.xftFont);
    } else
        XFreeFont(d.display, d.coreFont);
    XFreeGC(d.display, d.gc);
    XDestroyWindow(d.display, d.window);
    XCloseDisplay(d.display);
    // Goes through SDL's display, so the box's own connection can already be closed.
    RestoreSdlGrab(grab);
    return answer;
}

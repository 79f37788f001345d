#include "desktop/MessageBoxLayout.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<std::string> SplitLines(const char* text)
{
    std::vector<std::string> lines(1);
    for (const char* c = text; *c; c++) {
        if (c[0] == '\r' && c[1] == '\n')
            continue;
        if (*c == '\n')
            lines.emplace_back();
        else
            lines.back() += *c;
    }
    return lines;
}

static bool UsableDpi(double dpi)
{
    return std::isfinite(dpi) && dpi > 0;
}

double FontDpi(const char* resource, int heightPixels, int heightMillimetres)
{
    if (resource) {
        char* end;
        const double dpi = std::strtod(resource, &end);
        if (end != resource && UsableDpi(dpi))
            return dpi;
    }
    if (heightPixels > 0 && heightMillimetres > 0)
        return heightPixels * 25.4 / heightMillimetres;
    return 96;
}

// In sixteenths of the line height: at 96 dpi, with a line of 16 pixels, margins of 16, buttons
// of 88 x 28, a box at least 240 wide. A label wider than the smallest button widens them all.
static BoxMeasures MeasureBox(int lineHeight, const int labelWidths[], int buttonCount)
{
    const int unit = lineHeight;
    BoxMeasures m;
    m.margin = unit;
    m.lineGap = unit * 4 / 16;
    m.buttonGap = unit * 12 / 16;
    m.buttonHeight = unit * 28 / 16;
    m.buttonWidth = unit * 88 / 16;
    m.minWidth = unit * 240 / 16;
    m.line = std::max(1, unit / 16);
    m.focusLine = std::max(2, unit * 2 / 16);
    for (int b = 0; b < buttonCount; b++)
        m.buttonWidth = std::max(m.buttonWidth, labelWidths[b] + 2 * m.margin);
    return m;
}

BoxLayout LayOutBox(int lineHeight, const std::vector<int>& lineWidths, const int labelWidths[], int buttonCount)
{
    BoxLayout layout = {};
    layout.measures = MeasureBox(lineHeight, labelWidths, buttonCount);
    const BoxMeasures& m = layout.measures;
    int textWidth = 0;
    for (int width : lineWidths)
        textWidth = std::max(textWidth, width);
    const int buttonsWidth = buttonCount * m.buttonWidth + (buttonCount - 1) * m.buttonGap;
    layout.width = std::max(std::max(textWidth, buttonsWidth) + 2 * m.margin, m.minWidth);
    const int textHeight = static_cast<int>(lineWidths.size()) * (lineHeight + m.lineGap) - m.lineGap;
    layout.height = m.margin + textHeight + m.margin + m.buttonHeight + m.margin;
    int x = (layout.width - buttonsWidth) / 2;
    for (int b = 0; b < buttonCount; b++) {
        layout.buttons[b] = { x, layout.height - m.margin - m.buttonHeight, m.buttonWidth, m.buttonHeight };
        x += m.buttonWidth + m.buttonGap;
    }
    return layout;
}

// Return, Enter and Space press the focused button; Y and N answer a question, Escape dismisses
// an OK box (a question offers no way out but its answers); Tab and the arrows move the focus.
BoxKeyEffect EffectOfKey(unsigned long keysym, bool yesNo)
{
    switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
    case XK_space:
        return KeyChoosesFocused;
    case XK_y:
        return yesNo ? KeyAnswersYes : KeyDoesNothing;
    case XK_n:
        return yesNo ? KeyAnswersNo : KeyDoesNothing;
    case XK_Escape:
        return yesNo ? KeyDoesNothing : KeyAnswersOk;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_Left:
    case XK_Right:
    case XK_Up:
    case XK_Down:
        return KeyMovesFocus;
    default:
        return KeyDoesNothing;
    }
}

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
static const BoxConduct Conducts[BoxStandingCount] = {
    // override transient frame  focus           grab   active  focus back      wait
    { false, false, true, FocusItself, false, 0, FocusItself, false },  // BoxOnBareServer
    { true, false, true, FocusItself, true, 0, FocusItself, false },    // BoxAboveBareFullScreen
    // A window manager without EWMH may still keep the dialog with its owner.
    { false, true, true, FocusItself, false, 0, FocusItself, false },         // BoxOverBareFullScreen
    { false, false, false, FocusByRequest, false, 0, FocusByRequest, true },  // BoxManaged
    { false, true, false, FocusByRequest, false, 0, FocusByRequest, true },   // BoxDialogOfFullScreen
    { true, false, true, FocusItself, true, 3, FocusByRequest, false },       // BoxAboveManagedDesktop
};

BoxConduct ConductIn(BoxStanding standing)
{
    return Conducts[standing];
}

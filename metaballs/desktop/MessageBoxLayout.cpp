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

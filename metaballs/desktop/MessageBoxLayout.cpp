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

// The longest start of text, cut at a character's first byte, that is no wider than maxWidth;
// at least one character.
static size_t FittingLength(const std::string& text, int maxWidth,
                            const std::function<int(const std::string&)>& widthOf)
{
    size_t fits = 0;
    for (size_t end = 1; end <= text.size(); end++) {
        if (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            continue;
        if (fits > 0 && widthOf(text.substr(0, end)) > maxWidth)
            break;
        fits = end;
    }
    return fits;
}

static void WrapLine(std::string rest, int maxWidth, const std::function<int(const std::string&)>& widthOf,
                     std::vector<std::string>& wrapped)
{
    const size_t before = wrapped.size();
    while (widthOf(rest) > maxWidth) {
        const size_t fits = FittingLength(rest, maxWidth, widthOf);
        // At the space just after the part that fits, or the last one inside it; the space goes.
        const size_t space = rest[fits] == ' ' ? fits : rest.rfind(' ', fits - 1);
        if (space != std::string::npos && space > 0) {
            wrapped.push_back(rest.substr(0, space));
            rest.erase(0, space + 1);
            continue;
        }
        const size_t slash = rest.rfind('/', fits - 1);
        const size_t cut = slash != std::string::npos && slash > 0 ? slash + 1 : fits;
        wrapped.push_back(rest.substr(0, cut));
        rest.erase(0, cut);
    }
    if (!rest.empty() || wrapped.size() == before)
        wrapped.push_back(rest);
}

std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int maxWidth,
                                   const std::function<int(const std::string&)>& widthOf)
{
    std::vector<std::string> wrapped;
    for (const std::string& line : lines)
        WrapLine(line, maxWidth, widthOf, wrapped);
    return wrapped;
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

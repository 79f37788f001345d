// The parts of the X11 message box that need no display: its lines, its layout from a line height
// and text widths, and what a key does.
#pragma once

#include <string>
#include <vector>

// The text's lines, split at LF; the CR of a CR LF is dropped.
std::vector<std::string> SplitLines(const char* text);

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

// The parts of the X11 message box that need no display: its lines, the font's dpi, its layout
// from a line height and text widths, and what a key does. How it conducts itself on the desktop
// it finds is BoxConduct.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The text's lines, split at LF; the CR of a CR LF is dropped.
std::vector<std::string> SplitLines(const char* text);

// The lines, each no wider than maxWidth as widthOf measures it: a wider line breaks at its last
// space that leaves the part before it narrow enough, and a word wider than that alone (a path)
// inside itself, after its last slash that fits where it has one, never inside a UTF-8 character.
// A single character wider than maxWidth stands alone on its line.
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int maxWidth,
                                   const std::function<int(const std::string&)>& widthOf);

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

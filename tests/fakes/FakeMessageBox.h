// A scripted message box and desktop for the shell's tests: boxes and icons are logged, answers
// and the desktop's state come from the script.
#pragma once

#include "desktop/Desktop.h"
#include "desktop/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

struct ShownBox
{
    std::string text, title;
    MessageBoxButtons buttons;
    size_t glCallsBefore;  // GL calls recorded when the box appeared
};

extern std::vector<ShownBox> ShownBoxes;
extern std::deque<MessageBoxAnswer> BoxAnswers;  // empty: the default button
extern std::vector<size_t> IconsSet;             // for each SetWindowIcon, the boxes shown before it
extern std::string DesktopProblem;               // non-empty: DesktopUnreachable says this
extern std::deque<int> WindowSystemSays;         // what each SDL_SYSWMEVENT says; empty: nothing
extern int WindowStateWatched;                   // WatchWindowState's calls

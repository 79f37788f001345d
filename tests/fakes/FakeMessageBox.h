// A scripted message box for the shell's tests: boxes are logged, answers come from the script.
#pragma once

#include "MessageBox.h"
#include "WindowIcon.h"

#include <deque>
#include <string>
#include <vector>

struct ShownBox
{
    std::string text, title;
    MessageBoxButtons buttons;
};

extern std::vector<ShownBox> ShownBoxes;
extern std::deque<MessageBoxAnswer> BoxAnswers;  // empty: the default button
extern std::vector<size_t> IconsSet;             // for each SetWindowIcon, the boxes shown before it

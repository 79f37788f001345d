/*
 * Gives the shell its boxes, icons and window-state answers from globals a test fills, and records
 * what the shell asked for in others. Scripted answers are used up front to back, and nothing here
 * clears any of them between tests.
 */
#include "FakeMessageBox.h"
#include "RecordedFrames.h"

#include <cstdio>

std::vector<ShownBox> ShownBoxes;
std::deque<MessageBoxAnswer> BoxAnswers;
std::vector<size_t> IconsSet;
std::string DesktopProblem;
std::deque<int> WindowSystemSays;
int WindowStateWatched;

bool DesktopUnreachable(char* text, size_t size)
{
    std::snprintf(text, size, "%s", DesktopProblem.c_str());
    return !DesktopProblem.empty();
}

void SetWindowIcon()
{
    // The count orders icons against boxes: 0 means set before the first box, 1 between the first
    // and second.
    IconsSet.push_back(ShownBoxes.size());
}

void WatchWindowState()
{
    WindowStateWatched++;
}

int MinimizedByWindowSystem(const SDL_Event&)
{
    if (WindowSystemSays.empty())
        return -1;
    const int said = WindowSystemSays.front();
    WindowSystemSays.pop_front();
    return said;
}

MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons)
{
    ShownBoxes.push_back({ text, title, buttons, RecordedCalls().size() });
    if (BoxAnswers.empty())
        return buttons == MessageBoxYesNo ? AnswerYes : AnswerOk;
    const MessageBoxAnswer answer = BoxAnswers.front();
    BoxAnswers.pop_front();
    return answer;
}

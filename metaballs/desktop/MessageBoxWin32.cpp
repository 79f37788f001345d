// The message box on Windows: the system's own, with no owner window and no icon.
#include "desktop/MessageBox.h"

#include <windows.h>

MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons)
{
    if (buttons == MessageBoxOk) {
        MessageBoxA(nullptr, text, title, MB_OK);
        return AnswerOk;
    }
    // Yes is the first button and the default; only an explicit No counts as No.
    return MessageBoxA(nullptr, text, title, MB_YESNO | MB_DEFBUTTON1) == IDNO ? AnswerNo : AnswerYes;
}

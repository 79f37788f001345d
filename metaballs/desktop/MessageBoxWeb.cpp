// The message boxes of a web page: the browser's own modal boxes, which block the program as a
// desktop box does. They have no title of the page's choosing (the browser names the page) and
// their buttons are OK and Cancel: OK answers Yes, Cancel No.
#include "desktop/MessageBox.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, BrowserConfirm, (const char* text), { return window.confirm(UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, BrowserAlert, (const char* text), { window.alert(UTF8ToString(text)); });
// clang-format on

MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons)
{
    (void)title;
    if (buttons == MessageBoxOk) {
        BrowserAlert(text);
        return AnswerOk;
    }
    return BrowserConfirm(text) ? AnswerYes : AnswerNo;
}

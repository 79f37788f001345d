// The message box on Windows: the system's own, with no owner window and no icon.
#include "desktop/MessageBox.h"

#include "sdl/sdl.h"

#include <SDL/SDL_syswm.h>
#include <windows.h>

// SDL's window while it holds a full-screen mode, or none.
static HWND SdlFullScreenWindow()
{
    const SDL_Surface* surface = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoSurface() : nullptr;
    if (!surface || !(surface->flags & SDL_FULLSCREEN))
        return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) == 1 ? info.window : nullptr;
}

// SDL's Windows driver gives the desktop its own display mode back and minimizes a full-screen
// window the moment it loses activation, which the box takes as it opens; it sets its mode again
// only when the window is activated once more. Nothing else would activate it: the user would be
// left at the desktop with the program drawing unseen. So the box hands activation back, and
// SDL restores the window and its mode as it does when the user clicks its taskbar button.
static void ReturnToFullScreen(HWND window)
{
    if (!window)
        return;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons)
{
    const HWND fullScreen = SdlFullScreenWindow();
    MessageBoxAnswer answer = AnswerOk;
    if (buttons == MessageBoxOk)
        MessageBoxA(nullptr, text, title, MB_OK);
    // Yes is the first button and the default; only an explicit No counts as No.
    else
        answer = MessageBoxA(nullptr, text, title, MB_YESNO | MB_DEFBUTTON1) == IDNO ? AnswerNo : AnswerYes;
    ReturnToFullScreen(fullScreen);
    return answer;
}

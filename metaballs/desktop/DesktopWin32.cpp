// The desktop on Windows.
#include "desktop/Desktop.h"

// A Windows session always has its desktop.
bool DesktopUnreachable(char*, size_t)
{
    return false;
}

// The window keeps the icon SDL's Windows driver gives it.
void SetWindowIcon()
{}

// The desktop of a web page: the browser's window.
#include "desktop/Desktop.h"

// A page is only ever shown in a browser that has its window.
bool DesktopUnreachable(char*, size_t)
{
    return false;
}

// The page's icon is the one its HTML names.
void SetWindowIcon()
{}

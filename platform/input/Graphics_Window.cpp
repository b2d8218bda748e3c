/*
 * Passes captions to the main window's handle; the full-screen setter stores nothing.
 */
#include "platform/input/Graphics_Window.h"

#include "host/window/HostWindow.h"
#include "runner/Win32/ForgeloomM/MainWindow.h"

void Window_SetCaption(const char* text, bool)
{
    HostWindow_SetTitle(g_MainWindow.handle, text);
}

bool Window_GetFullscreen()
{
    return false;
}

void Window_SetFullscreen(bool) {}

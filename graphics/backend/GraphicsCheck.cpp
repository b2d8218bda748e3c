/*
 * Turns a failing result into a text with its code, call, file and line, then shows it in a
 * message box, or on the console when the removed device gives removal itself as the reason.
 */
#include "graphics/backend/GraphicsCheck.h"

#include "base/console/Console.h"
#include "base/console/MessageBox.h"
#include "graphics/backend/GraphicsDisplay.h"

#include <cstdio>
#include <cstring>

void Graphics_CheckHResult(GpuResult hr, const char* call, const char* path, int line)
{
    if (hr >= 0 || g_GraphicsDisplay.deviceLost)
        return;
    const char* file = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            file = p + 1;
    char text[1024];
    int length = std::snprintf(text, sizeof text, "Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
                               static_cast<unsigned>(hr), call, line, file);
    if (hr == GPU_E_DEVICE_REMOVED)
    {
        // While this stays set, later checks return at once; Graphics_CreateDevice clears it.
        g_GraphicsDisplay.deviceLost = 1;
        const GpuResult reason = g_GraphicsDisplay.device ? g_GraphicsDisplay.device->GetDeviceRemovedReason() : hr;
        // snprintf returns the length the whole text needed, so 1024 or more means it was cut and
        // nothing is appended.
        if (length >= 0 && static_cast<size_t>(length) < sizeof text)
            std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "\nDevice lost - reason: 0x%x\n",
                          static_cast<unsigned>(reason));
        if (reason == GPU_E_DEVICE_REMOVED)
        {
            g_pMainConsole->Output("%s", text);
            return;
        }
    }
    ShowMessageBox(text);
}

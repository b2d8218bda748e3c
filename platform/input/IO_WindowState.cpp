/*
 * Holds the state shared by message handlers, the input update and scripts. The key map is all
 * zeros until IO_ResetKeyMap runs, and IO_SetKeyMap stores values without checking them.
 */
#include "platform/input/IO_WindowState.h"

InputWindowState g_InputWindow;
int32_t g_KeyboardStringLength = 0;
int32_t g_InputKeyMap[kInputKeyCount];
bool IO_DoubleClickEnabled = false;
bool g_InputSyncPending = true;
int32_t g_InputFrameCounter = 0;

int32_t IO_GetKeyMap(int32_t code)
{
    return code >= 0 && code < kInputKeyCount ? g_InputKeyMap[code] : code;
}

void IO_SetKeyMap(int32_t key, int32_t value)
{
    if (key >= 0 && key < kInputKeyCount)
        g_InputKeyMap[key] = value;
}

void IO_ResetKeyMap()
{
    for (int32_t k = 0; k < kInputKeyCount; ++k)
        g_InputKeyMap[k] = k;
}

#include "net/Debug/DebugLink.h"

bool Debug_IsConnected()
{
    return false;
}

void Debug_SendOutput(const char*)
{
}

#include "net/Debug/DebugLink.h"

#include "net/Debug/Debug_PauseState.h"

bool Debug_IsConnected()
{
    return Debug_Link != nullptr;
}

void Debug_SendOutput(const char*)
{
}

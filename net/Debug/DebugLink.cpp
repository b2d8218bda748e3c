/*
 * Reads the connected flag from the shared debugger state and passes console text on to the
 * server's output capture.
 */
#include "net/Debug/DebugLink.h"

#include "net/Debug/DebugServer.h"

bool Debug_IsConnected()
{
    return g_DebugState.connected != 0;
}

void Debug_SendOutput(const char* text)
{
    Debug_AppendConsoleOutput(text);
}

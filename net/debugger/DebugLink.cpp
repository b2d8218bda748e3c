/*
 * Answers from the server's shared state and feeds its console capture.
 */
#include "net/debugger/DebugLink.h"

#include "net/debugger/DebugServer.h"

bool Debug_IsConnected()
{
    return g_DebugState.connected != 0;
}

void Debug_SendOutput(const char* text)
{
    Debug_AppendConsoleOutput(text);
}

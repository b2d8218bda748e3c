// Entry points of the remote-debugger link that the rest of the runner calls.
#pragma once

// A debugger has logged in.
bool Debug_IsConnected();
// A console line, captured for the debugger's next status request.
void Debug_SendOutput(const char* text);

// Serves the debugger link on its own thread while a modal dialog blocks
// the main thread.
class DebugThreadScope
{
public:
    DebugThreadScope();
    ~DebugThreadScope();
    DebugThreadScope(const DebugThreadScope&) = delete;
    DebugThreadScope& operator=(const DebugThreadScope&) = delete;
};

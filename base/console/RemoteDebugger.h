// What the process services need of the remote debugger: the console's
// lines, timeline markers, and serving the link while a modal dialog blocks
// the main thread. The debugger link installs itself here at start-up; the
// fallback is no debugger: nothing is sent, queued or served.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

// No debugger: nothing is sent, queued or served.
bool RemoteDebugger_NotConnected();
void RemoteDebugger_SendNothing(const char* text);
void RemoteDebugger_NoThread();
void RemoteDebugger_QueueNothing(int32_t category, const char* text);

// Installed by LayerHooks_Process() (runner/layerhooks/LayerHooks_Process.cpp).
struct RemoteDebugger
{
    bool (*connected)() = RemoteDebugger_NotConnected;                // a debugger has logged in
    void (*sendOutput)(const char* text) = RemoteDebugger_SendNothing; // a console line for the debugger
    void (*startThread)() = RemoteDebugger_NoThread;                 // serve the link on a thread of its own
    void (*stopThread)() = RemoteDebugger_NoThread;
    void (*addMarker)(int32_t category, const char* text) = RemoteDebugger_QueueNothing;
    // The debugger's restart command is still being carried out; without a
    // debugger none is.
    bool (*restartPending)() = RemoteDebugger_NotConnected;
};

// Queues a marker on the debugger's timeline by category (1 dialogs and
// errors, 2 game flow, 4 graphics resources). The text is data, never a
// format.
void Debug_AddMarker(int32_t category, const char* text);

// A restart that the debugger asked for has not yet been carried out.
bool Debug_RestartPending();

// Serves the debugger link on its own thread while a modal dialog blocks
// the main thread.
class DebugThreadScope
{
public:
    DebugThreadScope() { HookTable<RemoteDebugger>::Current().startThread(); }
    ~DebugThreadScope() { HookTable<RemoteDebugger>::Current().stopThread(); }
    DebugThreadScope(const DebugThreadScope&) = delete;
    DebugThreadScope& operator=(const DebugThreadScope&) = delete;
};

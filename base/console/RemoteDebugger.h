// What the process services need of the remote debugger: the console's
// lines, timeline markers, and serving the link while a modal dialog blocks
// the main thread. The debugger link installs itself here at start-up; the
// fallback is no debugger: nothing is sent, queued or served.
#pragma once

#include <cstdint>

struct RemoteDebugger
{
    bool (*connected)();                // a debugger has logged in
    void (*sendOutput)(const char* text); // a console line for the debugger
    void (*startThread)();              // serve the link on a thread of its own
    void (*stopThread)();
    void (*addMarker)(int32_t category, const char* text);
};

void RemoteDebugger_Install(const RemoteDebugger& debugger);
const RemoteDebugger& RemoteDebugger_Installed();
const RemoteDebugger& RemoteDebugger_Fallback();

// Queues a marker on the debugger's timeline by category (1 dialogs and
// errors, 2 game flow, 4 graphics resources). The text is data, never a
// format.
void Debug_AddMarker(int32_t category, const char* text);

// Serves the debugger link on its own thread while a modal dialog blocks
// the main thread.
class DebugThreadScope
{
public:
    DebugThreadScope() { RemoteDebugger_Installed().startThread(); }
    ~DebugThreadScope() { RemoteDebugger_Installed().stopThread(); }
    DebugThreadScope(const DebugThreadScope&) = delete;
    DebugThreadScope& operator=(const DebugThreadScope&) = delete;
};

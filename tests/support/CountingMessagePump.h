// Stands in for the window's message pump for the scope: counts the pumps
// and, when asked to, takes a quit message at each one, as Ctrl+C arriving
// during long work would.
#pragma once

#include "base/support/ProcessState.h"
#include "base/window/ProcessMessages.h"
#include "tests/support/ScopedHookTable.h"

class CountingMessagePump
{
public:
    explicit CountingMessagePump(bool takesQuit) : m_hook(MessagePumpHook{Pump})
    {
        s_takesQuit = takesQuit;
        Restart();
    }
    ~CountingMessagePump() { g_RunnerProcess.quitReceived = 0; }
    CountingMessagePump(const CountingMessagePump&) = delete;
    CountingMessagePump& operator=(const CountingMessagePump&) = delete;

    int Pumps() const { return s_pumps; }
    // No pump counted and no quit taken yet.
    void Restart()
    {
        s_pumps = 0;
        g_RunnerProcess.quitReceived = 0;
    }

private:
    static void Pump()
    {
        ++s_pumps;
        if (s_takesQuit)
            g_RunnerProcess.quitReceived = 1;
    }

    static inline int s_pumps = 0;
    static inline bool s_takesQuit = false;
    ScopedHookTable<MessagePumpHook> m_hook;
};

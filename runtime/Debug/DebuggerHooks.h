// What the interpreter calls of the remote debugger: the link's service
// during a long-running script, the wait at a breakpoint and a breakpoint's
// condition. The debugger installs itself at start-up; the fallback is no
// debugger: nothing is served, nothing waits and no condition is run.
#pragma once

class IBuffer;
struct RValue;

struct DebuggerHooks
{
    void (*poll)();
    // 1 once a step mode is armed, 0 when the pause ends.
    int (*waitWhilePaused)();
    // Runs the condition's code block for its value into out.
    RValue* (*evaluateCondition)(RValue* out, IBuffer* condition);
};

void DebuggerHooks_Install(const DebuggerHooks& hooks);
const DebuggerHooks& DebuggerHooks_Installed();
const DebuggerHooks& DebuggerHooks_Fallback();

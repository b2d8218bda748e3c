// What the interpreter calls of the remote debugger: the link's service
// during a long-running script, the wait at a breakpoint and a breakpoint's
// condition. The debugger installs itself at start-up; the fallback is no
// debugger: nothing is served, nothing waits and no condition is run.
#pragma once

#include "base/support/HookTable.h"

class IBuffer;
struct RValue;

void DebuggerHooks_NoPoll();
int DebuggerHooks_NoPause();
// Leaves the value as it was.
RValue* DebuggerHooks_NoCondition(RValue* out, IBuffer* condition);

// Installed by LayerHooks_Process() (runner/layerhooks/LayerHooks_Process.cpp).
struct DebuggerHooks
{
    void (*poll)() = DebuggerHooks_NoPoll;
    // 1 once a step mode is armed, 0 when the pause ends.
    int (*waitWhilePaused)() = DebuggerHooks_NoPause;
    // Runs the condition's code block for its value into out.
    RValue* (*evaluateCondition)(RValue* out, IBuffer* condition) = DebuggerHooks_NoCondition;
};

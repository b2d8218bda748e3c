/*
 * Idle defaults that let the hook table be called without a debugger.
 */
#include "runtime/debug/DebuggerHooks.h"

void DebuggerHooks_NoPoll() {}

int DebuggerHooks_NoPause()
{
    return 0;
}

RValue* DebuggerHooks_NoCondition(RValue* out, IBuffer* /*condition*/)
{
    return out;
}

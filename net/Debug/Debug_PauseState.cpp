/*
 * Defines the shared pause state and link pointer, and answers breakpoint conditions with
 * undefined.
 */
#include "net/Debug/Debug_PauseState.h"

#include "runtime/Code/RValue.h"

DebugPauseState Debug_PauseState;
void* Debug_Link = nullptr;

RValue* Debug_EvaluateBreakpointCondition(RValue* out, IBuffer*)
{
    // The old value is released before its fields are overwritten, so out must already hold a
    // valid value.
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    return out;
}

/*
 * Counts the open stack-trace frames by walking their linked list from the head.
 */
#include "runtime/Code/StackTrace.h"

StackTraceFrame* g_pStackTraceHead = nullptr;

int32_t StackTrace_Depth()
{
    int32_t depth = 0;
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame != nullptr; frame = frame->next)
        ++depth;
    return depth;
}

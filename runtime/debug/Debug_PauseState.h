// The remote debugger's state that the interpreter reads and clears: pause
// and step requests, the poll clock, the quitting flag and the strings of a
// breakpoint condition; and the link whose presence switches the
// interpreter to its loop with debugger checks.
#pragma once

#include <cstdint>

struct DebugPauseState
{
    uint8_t pauseRequest = 0;
    int32_t stepMode = -1; // -1 none; 0 into, 1 over, 2 out
    // Where the step began.
    const char* stepSource = nullptr;
    int32_t stepLine = -1;
    int32_t stepDepth = 0;
    int64_t lastPollTime = 0; // microseconds
    // While set no breakpoint words are written back.
    bool quitting = false;
    // Indexed by the operands of debugger-string pushes.
    const char* const* strings = nullptr;
    int32_t stringCount = 0;
};

extern DebugPauseState Debug_PauseState;

// Non-null (the debugger's connection) while a debugger is logged in.
extern void* Debug_Link;

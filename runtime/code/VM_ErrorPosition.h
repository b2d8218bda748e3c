// Where the interpreter stands when a runtime error is raised, for the
// error report.
#pragma once

#include <cstdint>

struct VMErrorPosition
{
    const char* codeName = nullptr; // the running code block's name
    bool hasLines = false;          // the block carries line information
    int32_t line = 0;               // current source line (with line information)
    const char* sourceLine = "";    // that line's source text
};

// The innermost running code block; false when no interpreted code is
// running.
bool VM_GetErrorPosition(VMErrorPosition* out);

/*
 * Resets the debugger's state by clearing the breakpoints, then initialising the debug loop.
 */
#include "runtime/Code/VM_Init.h"

#include "runtime/Code/VM_Breakpoints.h"
#include "runtime/Code/VM_Interpreter.h"

void VM_Init()
{
    VM_ClearBreakpoints();
    VM_InitDebugLoop();
}

/*
 * Resets debugger state that other files hold.
 */
#include "runtime/code/VM_Init.h"

#include "runtime/code/VM_Breakpoints.h"
#include "runtime/code/VM_Interpreter.h"

void VM_Init()
{
    VM_ClearBreakpoints();
    // At least 20000 debugged instructions then precede the next poll.
    VM_InitDebugLoop();
}

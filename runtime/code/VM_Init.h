// The execution engine's start-up step: clears the debugger's breakpoint
// table and the instruction counter of the loop with debugger.
#pragma once

void VM_Init();

// The execution engine's start-up step: clears the debugger's breakpoint
// table and instruction counter. There is no breakpoint table yet.
#pragma once

void VM_Init();

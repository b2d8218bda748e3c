// Texts handed between the runtime and the builtins are memory-managed
// blocks: VM_StrDup makes them, VM_Free releases them.
#pragma once

char* VM_StrDup(const char* text);
void VM_Free(void* p);

// How much of the calling thread's own stack is left: code that recurses on
// script data (nested values, nested interpreter runs) stops with an error
// before the thread's stack runs out.
#pragma once

#include <cstddef>

// True when less than the reserve is left below the caller's frame: room
// kept for reporting the error and unwinding.
bool NativeStack_Low();

// Bytes left below the caller's frame on the calling thread's stack.
size_t NativeStack_Left();

// Debug output and debug commands as builtins.
#pragma once

#include "runtime/code/RValue.h"

// Prints one value's text on the console, in pieces of 1023 characters when
// it is longer than 1024, the last piece ending the line.
void ShowDebugMessage_Print(const RValue* value);

// Adds show_debug_message ... debug_event (with the window and call-stack
// builtins registered between them) in their order.
void Debug_RegisterBuiltins();

// external_define, external_call and external_free: the script side of
// native library calls.
#pragma once

// Adds the three builtins in their order.
void External_RegisterBuiltins();

// The time-source and call_later builtins.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void TimeSource_RegisterBuiltins();

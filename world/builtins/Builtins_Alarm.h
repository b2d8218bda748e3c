// The twelve alarm counters of self from script.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

// (index, value): indexes outside 0-11, and a self that is not an instance,
// change nothing.
LIBRARY_BUILTIN(F_AlarmSet);
// (index): the counter, or -1 outside 0-11 or for a self that is not an
// instance.
LIBRARY_BUILTIN(F_AlarmGet);

// alarm_set, alarm_get.
void Alarm_RegisterBuiltins();

/*
 * Offers the registration call with an empty body, so it adds no builtins.
 */
#include "runner/Function/Function_TimeRegister.h"

void TimeSource_RegisterBuiltins() {}

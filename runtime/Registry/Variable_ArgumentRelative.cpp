/*
 * Defines one global flag, shared across the program and false at start.
 */
#include "runtime/Registry/Variable_ArgumentRelative.h"

bool g_ArgumentRelative = false;

/*
 * Holds the overlay bits; at the start none is set.
 */
#include "runner/Debug/DebugDisplay.h"

uint32_t g_DebugDisplayFlags = 0;

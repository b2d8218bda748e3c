/*
 * Defines the flag that argument_relative reads as 1 or 0.
 */
#include "runner/Variable/Variable_ArgumentRelative.h"

bool g_ArgumentRelative = false;

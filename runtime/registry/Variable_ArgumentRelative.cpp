/*
 * Defines the shared argument_relative flag, which is false at start.
 */
#include "runtime/registry/Variable_ArgumentRelative.h"

bool g_ArgumentRelative = false;

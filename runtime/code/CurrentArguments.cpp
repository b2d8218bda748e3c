/*
 * Defines the shared argument state, which starts out with no arguments.
 */
#include "runtime/code/CurrentArguments.h"

CurrentArguments g_CurrentArguments;

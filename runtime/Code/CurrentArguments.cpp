/*
 * Holds the single definition of the argument state shared across the program.
 */
#include "runtime/Code/CurrentArguments.h"

CurrentArguments g_CurrentArguments;

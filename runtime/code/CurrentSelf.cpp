/*
 * Defines the current-self pointer, null until a function sets it.
 */
#include "runtime/code/CurrentSelf.h"

ZqObjectBase* g_pCurrentSelf = nullptr;

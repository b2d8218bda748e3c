/*
 * Holds the shared current self, null until other code sets it.
 */
#include "runtime/Code/CurrentSelf.h"

ZqObjectBase* g_pCurrentSelf = nullptr;

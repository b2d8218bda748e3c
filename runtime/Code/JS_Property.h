// Property reads of the script-object runtime, through the objects' hooks
// and their prototype chain.
#pragma once

#include "runtime/Code/RValue.h"

// out := the named property of the object or of its prototypes; unset when none.
void JS_GetProperty(ZqObjectBase* object, RValue* out, const char* name);

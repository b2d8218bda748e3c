// The default text of a struct: "{ " + its own members as "name : value"
// joined by ", " + " }".
#pragma once

#include "runtime/objects/ScriptFunction.h"

// A builtin: result := the text of self's own members in member-map order;
// unset members are skipped, values are read through their accessors and
// written in the debug text form.
void Struct_DefaultToString(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

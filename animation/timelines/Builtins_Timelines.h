// The timeline builtins: adding, deleting, naming and clearing timelines
// and adding and clearing their script moments.
#pragma once

#include "runtime/registry/Code_Function.h"

#define TIMELINE_BUILTIN(name) void name(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)

TIMELINE_BUILTIN(F_TimelineExists);
TIMELINE_BUILTIN(F_TimelineGetName);
TIMELINE_BUILTIN(F_TimelineAdd);
TIMELINE_BUILTIN(F_TimelineDelete);
TIMELINE_BUILTIN(F_TimelineMomentClear);
TIMELINE_BUILTIN(F_TimelineClear);
TIMELINE_BUILTIN(F_TimelineMomentAdd);
TIMELINE_BUILTIN(F_TimelineMomentAddScript);
TIMELINE_BUILTIN(F_TimelineSize);
TIMELINE_BUILTIN(F_TimelineMaxMoment);

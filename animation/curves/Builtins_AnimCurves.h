// The animation curve builtins: creating, finding and destroying curves,
// reaching their channels, evaluating a channel, and new channels and points.
#pragma once

#include "runtime/registry/Code_Function.h"

#define ANIMCURVE_BUILTIN(name) void name(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)

ANIMCURVE_BUILTIN(F_AnimcurveCreate);
ANIMCURVE_BUILTIN(F_AnimcurveDestroy);
ANIMCURVE_BUILTIN(F_AnimcurveExists);
ANIMCURVE_BUILTIN(F_AnimcurveGet);
ANIMCURVE_BUILTIN(F_AnimcurveGetChannel);
ANIMCURVE_BUILTIN(F_AnimcurveGetChannelIndex);
ANIMCURVE_BUILTIN(F_AnimcurveChannelEvaluate);
ANIMCURVE_BUILTIN(F_AnimcurveChannelNew);
ANIMCURVE_BUILTIN(F_AnimcurvePointNew);

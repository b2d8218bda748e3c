/*
 * Supplies a callable function for builtins that have no effect.
 */
#include "graphics/drawing/DrawingBuiltin.h"

void Builtin_DoNothing(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}

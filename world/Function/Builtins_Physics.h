// The physics builtins that act on the current room's world as a whole.
#pragma once

#include "runtime/Object/ScriptFunction.h"

// physics_world_create(scale): a world for the current room at the scale
// (metres per pixel), or new scale and step rate for the one it has.
void F_PhysicsWorldCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

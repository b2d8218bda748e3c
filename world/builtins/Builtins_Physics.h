// The physics builtins that act on the current room's world as a whole and
// on the calling instance's body, and the registration of every physics_
// builtin.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

// physics_world_create(scale): a world for the current room at the scale
// (metres per pixel), or new scale and step rate for the one it has.
void F_PhysicsWorldCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsWorldGravity(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsWorldUpdateSpeed(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsWorldUpdateIterations(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                    RValue* args);
void F_PhysicsWorldDrawDebug(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsPauseEnable(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsApplyForce(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsApplyImpulse(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsApplyAngularImpulse(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsApplyLocalForce(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsApplyLocalImpulse(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsApplyTorque(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsMassProperties(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsDrawDebug(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsTestOverlap(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsRemoveFixture(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsGetFriction(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsGetDensity(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsGetRestitution(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsSetFriction(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsSetDensity(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsSetRestitution(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

struct PhysicsBuiltinRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount;
};

// The physics builtins in registration order, which fixes their indexes.
extern const PhysicsBuiltinRow g_PhysicsBuiltins[];
extern const int32_t g_PhysicsBuiltinCount;

// Registers the rows in order (start-up, physics group).
void Physics_RegisterBuiltins();

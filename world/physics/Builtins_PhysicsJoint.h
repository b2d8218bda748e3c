// The joint builtins: the nine create builtins, deletion, motors and the
// selectors. The physics builtin group registers them.
#pragma once

#include "runtime/objects/ScriptFunction.h"

#include <cstdint>

class CInstance;

// -1 self, -2 other, an object index the oldest instance of the object, an
// id of 100000 or more that instance; null when there is none.
CInstance* Physics_FindInstance(int32_t id, ZqObjectBase* self, ZqObjectBase* other);

void F_PhysicsJointDistanceCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointRopeCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointRevoluteCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointPrismaticCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointPulleyCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointWheelCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointGearCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointWeldCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointFrictionCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointDelete(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointEnableMotor(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointGetValue(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsJointSetValue(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

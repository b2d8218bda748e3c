// The fixture builtins: create, shape, material and bind fixture
// definitions. The physics builtin group registers them.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// The result is the id of the new definition, which the delete, shape and property functions take
// as argument 0.
void F_PhysicsFixtureCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureDelete(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Argument 1 is the radius in pixels; when the current room has no physics world, the call is
// reported and ignored.
void F_PhysicsFixtureSetCircleShape(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetBoxShape(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Arguments 1 to 4 are the coordinates of the two end points in pixels.
void F_PhysicsFixtureSetEdgeShape(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetPolygonShape(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetChainShape(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Takes one point per call, in pixels, after the kind of shape has been set.
void F_PhysicsFixtureAddPoint(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Density, restitution and friction are taken without scaling, so these three calls also work in a
// room without a physics world.
void F_PhysicsFixtureSetDensity(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetRestitution(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetFriction(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetCollisionGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                       RValue* args);
void F_PhysicsFixtureSetSensor(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetLinearDamping(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                      RValue* args);
void F_PhysicsFixtureSetAngularDamping(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                       RValue* args);
void F_PhysicsFixtureSetAwake(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PhysicsFixtureSetKinematic(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// The calling object is passed on with the arguments, and the result is the integer that the
// binding returns.
void F_PhysicsFixtureBind(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Arguments 2 and 3 are passed to the binding as given, with no scaling on the way.
void F_PhysicsFixtureBindExt(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

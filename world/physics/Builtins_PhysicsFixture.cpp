/*
 * Script functions that build a physics fixture definition step by step and then bind it. Create
 * hands out an id; the setters look the definition up by that id in argument 0 and change one
 * property. Shape sizes and points arrive in pixels and are multiplied by the current world's
 * scale, so those calls need a world, while the other settings do not. When a setter cannot find
 * its definition, it reports that and changes nothing.
 */
#include "world/physics/Builtins_PhysicsFixture.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsBinding.h"

#include <algorithm>

namespace {

// The definition named by the first argument, or null (reported).
CPhysicsFixture* Definition(RValue* args)
{
    CPhysicsFixture* definition = PhysicsFixture_Find(Arg_GetInt32(args, 0));
    if (definition == nullptr)
        ReportError("The physics fixture does not exist");
    return definition;
}

// Shapes in pixels need the current world's scale; null when there is no
// world (reported).
CPhysicsWorld* ScalingWorld()
{
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr)
        ReportError("The current room does not have a physics world representation");
    return world;
}

} // namespace

void F_PhysicsFixtureCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromInt(&result, PhysicsFixture_Create()->m_id);
}

void F_PhysicsFixtureDelete(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (!PhysicsFixture_Delete(Arg_GetInt32(args, 0)))
        ReportError("The physics fixture does not exist");
}

void F_PhysicsFixtureSetCircleShape(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsFixture* f = Definition(args);
    // The world is only looked up once the definition is found, so a call reports one missing
    // thing at most. A radius of 32 at a scale of 0.1 becomes 3.2.
    CPhysicsWorld* world = f != nullptr ? ScalingWorld() : nullptr;
    if (world != nullptr)
        f->SetCircleShape(Arg_GetFloat(args, 1) * world->Scale());
}

void F_PhysicsFixtureSetBoxShape(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsFixture* f = Definition(args);
    CPhysicsWorld* world = f != nullptr ? ScalingWorld() : nullptr;
    if (world != nullptr)
        f->SetBoxShape(Arg_GetFloat(args, 1) * world->Scale(), Arg_GetFloat(args, 2) * world->Scale());
}

void F_PhysicsFixtureSetEdgeShape(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsFixture* f = Definition(args);
    CPhysicsWorld* world = f != nullptr ? ScalingWorld() : nullptr;
    if (world == nullptr)
        return;
    const float s = world->Scale();
    f->SetEdgeShape(Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s,
                    Arg_GetFloat(args, 4) * s);
}

void F_PhysicsFixtureSetPolygonShape(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // No lengths are passed, so no world is needed yet; the corners follow one by one through
    // F_PhysicsFixtureAddPoint, which does need one.
    if (CPhysicsFixture* f = Definition(args))
        f->SetPolygonShape();
}

void F_PhysicsFixtureSetChainShape(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsFixture* f = Definition(args))
        f->SetChainShape(Arg_GetBool(args, 1));
}

void F_PhysicsFixtureAddPoint(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsFixture* f = Definition(args);
    CPhysicsWorld* world = f != nullptr ? ScalingWorld() : nullptr;
    if (world == nullptr)
        return;
    // Both coordinates are scaled before the definition judges them, and a false return is the
    // sign that the point was refused.
    if (!f->AddPoint(Arg_GetFloat(args, 1) * world->Scale(), Arg_GetFloat(args, 2) * world->Scale()))
        ReportError("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}

void F_PhysicsFixtureSetDensity(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsFixture* f = Definition(args))
        f->m_definition.density = Arg_GetFloat(args, 1);
}

void F_PhysicsFixtureSetRestitution(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsFixture* f = Definition(args))
        f->m_definition.restitution = Arg_GetFloat(args, 1);
}

void F_PhysicsFixtureSetFriction(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // A negative friction is raised to 0: -0.5 is stored as 0, while 0.2 stays as it is.
    if (CPhysicsFixture* f = Definition(args))
        f->m_definition.friction = std::max(Arg_GetFloat(args, 1), 0.0f);
}

void F_PhysicsFixtureSetCollisionGroup(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Box2D keeps the group in 16 bits, so 65537 ends up as 1. Fixtures sharing a positive group
    // always collide, those sharing a negative one never do, and 0 leaves the choice to the
    // category masks.
    if (CPhysicsFixture* f = Definition(args))
        f->m_definition.filter.groupIndex = static_cast<int16_t>(Arg_GetInt32(args, 1));
}

void F_PhysicsFixtureSetSensor(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // In Box2D a sensor detects overlaps but causes no collision response.
    if (CPhysicsFixture* f = Definition(args))
        f->m_definition.isSensor = Arg_GetBool(args, 1);
}

void F_PhysicsFixtureSetLinearDamping(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Box2D has damping on the body, not on the fixture, so it sits beside the Box2D fixture
    // definition instead of inside it.
    if (CPhysicsFixture* f = Definition(args))
        f->m_linearDamping = Arg_GetFloat(args, 1);
}

void F_PhysicsFixtureSetAngularDamping(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsFixture* f = Definition(args))
        f->m_angularDamping = Arg_GetFloat(args, 1);
}

void F_PhysicsFixtureSetAwake(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsFixture* f = Definition(args))
        f->m_awake = Arg_GetBool(args, 1);
}

void F_PhysicsFixtureSetKinematic(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // No value is read: this call can only turn the flag on, not back off.
    if (CPhysicsFixture* f = Definition(args))
        f->m_kinematic = true;
}

void F_PhysicsFixtureBind(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // The two zeros take the place of the values that F_PhysicsFixtureBindExt reads from the
    // script.
    RValue_FromInt(&result, PhysicsFixture_Bind(self, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 0.0f, 0.0f));
}

void F_PhysicsFixtureBindExt(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    RValue_FromInt(&result, PhysicsFixture_Bind(self, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                Arg_GetFloat(args, 2), Arg_GetFloat(args, 3)));
}

/*
 * Lets scripts steer the physics world of the current room and the body of the calling instance,
 * and registers these builtins together with the fixture, joint and particle ones. Each call first
 * fetches what it needs through the Need helpers, which report an error and give null, and then
 * stops if something is missing. Scripts give places in pixels, and the world's scale turns them
 * into metres before they reach the bodies. Builtins that name other instances go through
 * ForEachBody, which hands live bodies to a callback. A world has to be made with
 * physics_world_create before the rest can act on it.
 */
#include "world/builtins/Builtins_Physics.h"

#include "base/console/ReportError.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/registry/Code_Function.h"
#include "world/physics/Builtins_PhysicsFixture.h"
#include "world/physics/Builtins_PhysicsJoint.h"
#include "world/physics/Builtins_PhysicsParticle.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <iterator>

namespace {

// The texts are handed to ReportError as an argument of "%s" and not as the format, so a percent
// sign in one of them would be printed as it stands.
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
// Instances that take no part: destroyed, deactivated, destroyed under
// rollback.
constexpr uint32_t kAbsent = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// Gives the physics object of an instance, or null without a report. Use it where a missing body
// is normal, and NeedBody where it is a script error.
CPhysicsObject* BodyOf(ZqObjectBase* object)
{
    // static_cast does not check the type, so the kind has to be tested first; reading
    // m_pPhysicsObject from another kind of object would read unrelated memory.
    if (object == nullptr || object->m_objectKind != OBJECT_KIND_INSTANCE)
        return nullptr;
    CPhysicsObject* physics = static_cast<CInstance*>(object)->m_pPhysicsObject;
    // A physics object whose Body() is null counts as no body, so callers may use Body() on the
    // result without a test of their own.
    return physics != nullptr && physics->Body() != nullptr ? physics : nullptr;
}

// The calling instance's body, or null (reported).
CPhysicsObject* NeedBody(ZqObjectBase* self)
{
    CPhysicsObject* physics = BodyOf(self);
    if (physics == nullptr)
        ReportError("%s", kNoBody);
    return physics;
}

// The current room's world, or null (reported with the text).
CPhysicsWorld* NeedWorld(const char* text = kNoWorld)
{
    // The default text suits most callers; physics_pause_enable and physics_remove_fixture pass
    // their own.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr)
        ReportError("%s", text);
    return world;
}

// A world with a room around it, or null (reported).
CPhysicsWorld* NeedRoomAndWorld()
{
    // The room is tested first so that a script running without a room gets the message about the
    // room and not the one about the world. One error is reported at most.
    if (Run_CurrentRoom == nullptr) {
        ReportError("%s", kNoRoom);
        return nullptr;
    }
    return NeedWorld();
}

// Each live instance with a body that the target names (pending instances
// left out).
template <typename F>
void ForEachBody(int32_t target, ZqObjectBase* self, ZqObjectBase* other, F&& f)
{
    // The callback returns true to go on and false to stop, which lets a search end at its first
    // hit. self and other are passed along so that the iterator can resolve targets that refer to
    // them.
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (ZqObjectBase* object = it.Current(); object != nullptr; it.Next(), object = it.Current()) {
        // Skipping is done with continue, which still runs the loop's step; the step advances the
        // iterator and fetches its object again, so a skipped entry cannot hold up the loop.
        if (it.state == InstanceIterator::STATE_OBJECT_CHANGES ||
            it.state == InstanceIterator::STATE_ACTIVATION_CHANGES)
            continue;
        if (object->m_objectKind != OBJECT_KIND_INSTANCE)
            continue;
        auto* instance = static_cast<CInstance*>(object);
        // One set bit of the three is enough to leave the instance out. The flags belong to
        // CInstance, which is why the kind is checked before the cast above.
        if ((instance->m_instanceFlags & kAbsent) != 0)
            continue;
        // An instance without a body is passed over silently, as a target such as an object may
        // well name instances with and without physics.
        if (CPhysicsObject* physics = BodyOf(instance)) {
            if (!f(physics))
                return;
        }
    }
}

// Whether a fixture of one body, placed at the transform, overlaps one of
// the other's at its own.
bool Overlaps(const b2Body* body, const b2Transform& at, const b2Body* other)
{
    // Tries each pair of fixtures until one overlaps: bodies with 2 and 3 fixtures need at most 6
    // tests. A body without fixtures overlaps nothing, since its loop does not run.
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        for (const b2Fixture* g = other->GetFixtureList(); g != nullptr; g = g->GetNext()) {
            // The first body is taken at the given transform and the second where it stands now,
            // so a pose can be tried without moving anything. Child index 0 is the whole shape for
            // circles, edges and polygons.
            if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, at, other->GetTransform()))
                return true;
        }
    }
    return false;
}

// Shared by the two force and the two impulse builtins: the helper checks and converts the
// arguments, and the lambda picks the method.
template <typename Apply>
void ApplyAtPoint(ZqObjectBase* self, RValue* args, Apply apply)
{
    CPhysicsObject* physics = NeedBody(self);
    // The world is asked for only when there is a body, so a failed call reports one error and not
    // two. A null world then stands for either failure, and one test covers both.
    CPhysicsWorld* world = physics != nullptr ? NeedWorld() : nullptr;
    if (world == nullptr)
        return;
    // The point is in pixels and is scaled to metres, while the force or impulse is passed on
    // unchanged. At a scale of 0.5, arguments (40, 20, 3, 0) apply (3, 0) at the point (20, 10).
    const float s = world->Scale();
    apply(physics, Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2),
          Arg_GetFloat(args, 3));
}

} // namespace

// Everything is checked before anything is changed, so a refused call leaves the room and a world
// it already has as they were.
void F_PhysicsWorldCreate(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr) {
        ReportError("%s", kNoRoom);
        return;
    }
    const float scale = Arg_GetFloat(args, 0);
    // Positions divided by a scale of 0 or less would put infinities and NaN
    // into the library's collision tree.
    if (!Physics_ValidScale(scale)) {
        ReportError("physics_world_create() - the scale must be a positive number of metres per pixel");
        return;
    }
    // The world's step rate follows whatever sets the game's pace: the game clock's frames per
    // second if the clock does, else the speed of the room. The cast to a whole number drops a
    // fraction.
    const int32_t updateSpeed =
        Run_GameClockPaces() ? static_cast<int32_t>(FrameClock_GetFPS(&g_GameClock)) : room->m_speed;
    // A second call in the same room keeps the existing world, with its bodies, gravity and pause
    // state, and replaces just these two values. Making a new world here would leave instances
    // with bodies that belong to the old one.
    if (room->m_pPhysicsWorld != nullptr) {
        room->m_pPhysicsWorld->m_scale = scale;
        room->m_pPhysicsWorld->m_updateSpeed = updateSpeed;
        return;
    }
    // The room holds the pointer from here on, and its being non-null is what makes the next call
    // take the update branch.
    room->m_pPhysicsWorld = new CPhysicsWorld(scale, updateSpeed);
}

void F_PhysicsWorldGravity(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = NeedRoomAndWorld();
    const float gx = Arg_GetFloat(args, 0);
    const float gy = Arg_GetFloat(args, 1);
    // The order matters: without a world the check is not made, so no second error follows the one
    // already reported. An infinite or NaN component leaves the old gravity in place. The
    // components are not multiplied by the scale.
    if (world != nullptr && Physics_Check(Physics_Finite(gx, gy), L"gravity.IsValid()"))
        world->SetGravity(gx, gy);
}

void F_PhysicsWorldUpdateSpeed(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Replaces the rate that physics_world_create chose. A later physics_world_create in the same
    // room sets the rate again, so a script has to call this one after it.
    if (CPhysicsWorld* world = NeedRoomAndWorld())
        world->m_updateSpeed = Arg_GetInt32(args, 0);
}

void F_PhysicsWorldUpdateIterations(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Unlike the step rate, this value is left alone when physics_world_create is called again for
    // a room that has a world.
    if (CPhysicsWorld* world = NeedRoomAndWorld())
        world->m_iterations = Arg_GetInt32(args, 0);
}

void F_PhysicsWorldDrawDebug(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // There is no separate room check here, so the one message about the world is what a script
    // gets.
    if (CPhysicsWorld* world = NeedWorld())
        world->DrawDebug(Arg_GetUInt32(args, 0));
}

void F_PhysicsPauseEnable(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The text carries the builtin's name, since the shared one would not tell which call failed.
    if (CPhysicsWorld* world = NeedWorld("physics_pause_enable() The current room does not have a physics world "
                                         "representation"))
        world->m_paused = Arg_GetBool(args, 0);
}

void F_PhysicsApplyForce(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // The lambda captures nothing and gets the body and the converted point from ApplyAtPoint, so
    // the four builtins of this kind differ in one method name.
    ApplyAtPoint(self, args, [](CPhysicsObject* p, float x, float y, float fx, float fy) { p->ApplyForce(x, y, fx, fy); });
}

void F_PhysicsApplyImpulse(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    ApplyAtPoint(self, args,
                 [](CPhysicsObject* p, float x, float y, float ix, float iy) { p->ApplyImpulse(x, y, ix, iy); });
}

void F_PhysicsApplyLocalForce(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // The point and the vector go through the same conversion as for physics_apply_force; what
    // makes them local is left to the method.
    ApplyAtPoint(self, args,
                 [](CPhysicsObject* p, float x, float y, float fx, float fy) { p->ApplyLocalForce(x, y, fx, fy); });
}

void F_PhysicsApplyLocalImpulse(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    ApplyAtPoint(self, args,
                 [](CPhysicsObject* p, float x, float y, float ix, float iy) { p->ApplyLocalImpulse(x, y, ix, iy); });
}

void F_PhysicsApplyTorque(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // A torque has no point of application, so no scale is needed and no world is asked for.
    if (CPhysicsObject* physics = NeedBody(self))
        physics->ApplyTorque(Arg_GetFloat(args, 0));
}

void F_PhysicsApplyAngularImpulse(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    CPhysicsObject* physics = NeedBody(self);
    // The world is required although its scale is not used: without one the impulse is not applied
    // and the error is reported.
    if (physics != nullptr && NeedWorld() != nullptr)
        physics->ApplyAngularImpulse(Arg_GetFloat(args, 0));
}

void F_PhysicsMassProperties(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // As in ApplyAtPoint, the body is checked before the world, and a null world ends the call for
    // either reason.
    CPhysicsObject* physics = NeedBody(self);
    CPhysicsWorld* world = physics != nullptr ? NeedWorld() : nullptr;
    if (world == nullptr)
        return;
    // Just the middle two arguments are lengths and get scaled; the first and last are passed on
    // as given. At a scale of 0.5, (2, 10, 4, 1) becomes SetMassData(2, 5, 2, 1).
    physics->SetMassData(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1) * world->Scale(),
                         Arg_GetFloat(args, 2) * world->Scale(), Arg_GetFloat(args, 3));
}

void F_PhysicsDrawDebug(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    CPhysicsWorld* world = NeedWorld();
    if (world == nullptr)
        return;
    // BodyOf and not NeedBody: an instance without a body draws nothing and is no error, while a
    // missing world is. The factor is the reverse of the scale, from metres to pixels: a scale of
    // 0.1 gives 10. physics_world_create refuses a scale of 0, which would make this a division by
    // zero.
    if (const CPhysicsObject* physics = BodyOf(self))
        physics->DebugDraw(1.0f / world->Scale());
}

void F_PhysicsTestOverlap(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    // The result is set to 0 first, so each early return and a search without a hit leave a proper
    // answer behind.
    RValue_FromReal(&result, 0.0);
    CPhysicsObject* physics = NeedBody(self);
    CPhysicsWorld* world = physics != nullptr ? NeedWorld() : nullptr;
    if (world == nullptr)
        return;
    const float s = world->Scale();
    // Builds the pose to be tried from pixels and degrees, as b2Rot takes radians: 90 degrees
    // become about 1.571. The caller's body itself is not moved.
    const b2Transform at(b2Vec2(Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s),
                         b2Rot(Arg_GetFloat(args, 2) * PHYSICS_PI / 180.0f));
    // -1 names the caller itself, which the iteration gives as self.
    ForEachBody(Arg_GetInt32(args, 3), self, other, [&](CPhysicsObject* candidate) {
        // The caller is not left out of the search. If the target names it, its fixtures at the
        // tried pose are compared with the same fixtures where they are now, so a small move can
        // count as an overlap with itself.
        if (!Overlaps(physics->Body(), at, candidate->Body()))
            return true;
        RValue_FromReal(&result, 1.0);
        // One hit settles the answer, so the remaining instances are not visited.
        return false;
    });
}

void F_PhysicsRemoveFixture(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    // -1 stays as the result when there is no world or when the target names no instance with a
    // body, which sets it apart from the 0 of a fixture that was not removed.
    RValue_FromReal(&result, -1.0);
    if (NeedWorld("Cannot bind a fixture if no physics world exists for the current room") == nullptr)
        return;
    const int32_t id = Arg_GetInt32(args, 1);
    ForEachBody(Arg_GetInt32(args, 0), self, other, [&](CPhysicsObject* physics) {
        // Each body overwrites the result, so it tells about the last one visited. With two bodies
        // of which just the first has the fixture, the fixture is removed and the result is 0.
        // Returning true keeps the iteration going through all of them.
        RValue_FromReal(&result, physics->RemoveFixture(id) ? 1.0 : 0.0);
        return true;
    });
}

void F_PhysicsGetFriction(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // Preset for the case without a body. The three getters share this pattern: -1 and an error
    // without a body, else the value of the fixture whose id is argument 0.
    RValue_FromReal(&result, -1.0);
    if (CPhysicsObject* physics = NeedBody(self))
        RValue_FromReal(&result, physics->GetFriction(Arg_GetInt32(args, 0)));
}

void F_PhysicsGetDensity(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsObject* physics = NeedBody(self))
        RValue_FromReal(&result, physics->GetDensity(Arg_GetInt32(args, 0)));
}

void F_PhysicsGetRestitution(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsObject* physics = NeedBody(self))
        RValue_FromReal(&result, physics->GetRestitution(Arg_GetInt32(args, 0)));
}

void F_PhysicsSetFriction(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsObject* physics = NeedBody(self)) {
        // Negative friction is raised to 0 before it is stored: -0.5 becomes 0, and 0.3 stays.
        physics->SetFriction(Arg_GetInt32(args, 0), std::max(Arg_GetFloat(args, 1), 0.0f));
        // 0 means that the instance had a body to work on and -1 that it had none. It does not say
        // whether the fixture id was found.
        RValue_FromReal(&result, 0.0);
    }
}

void F_PhysicsSetDensity(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsObject* physics = NeedBody(self)) {
        // Unlike friction, the density is handed on without a lower limit; the result follows the
        // same -1 and 0 rule.
        physics->SetDensity(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
        RValue_FromReal(&result, 0.0);
    }
}

void F_PhysicsSetRestitution(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsObject* physics = NeedBody(self)) {
        // The restitution, too, is handed on as given.
        physics->SetRestitution(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1));
        RValue_FromReal(&result, 0.0);
    }
}

// A row's place decides its index, so inserting, removing or moving a row shifts the ones after
// it. The number is the argument count and has to agree with what the function reads:
// physics_test_overlap uses arguments 0 to 3 and has 4. Rows for fixtures, joints and particles
// point at functions declared in their own headers.
const PhysicsBuiltinRow g_PhysicsBuiltins[] = {
    {"physics_world_create", F_PhysicsWorldCreate, 1},
    {"physics_world_gravity", F_PhysicsWorldGravity, 2},
    {"physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1},
    {"physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1},
    {"physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1},
    {"physics_pause_enable", F_PhysicsPauseEnable, 1},
    {"physics_fixture_create", F_PhysicsFixtureCreate, 0},
    {"physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1},
    {"physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2},
    {"physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2},
    {"physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2},
    {"physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2},
    {"physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2},
    {"physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2},
    {"physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2},
    {"physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2},
    {"physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2},
    {"physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3},
    {"physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5},
    {"physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1},
    {"physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2},
    {"physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3},
    {"physics_fixture_bind", F_PhysicsFixtureBind, 2},
    {"physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4},
    {"physics_fixture_delete", F_PhysicsFixtureDelete, 1},
    {"physics_apply_force", F_PhysicsApplyForce, 4},
    {"physics_apply_impulse", F_PhysicsApplyImpulse, 4},
    {"physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1},
    {"physics_apply_local_force", F_PhysicsApplyLocalForce, 4},
    {"physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4},
    {"physics_apply_torque", F_PhysicsApplyTorque, 1},
    {"physics_mass_properties", F_PhysicsMassProperties, 4},
    {"physics_draw_debug", F_PhysicsDrawDebug, 0},
    {"physics_test_overlap", F_PhysicsTestOverlap, 4},
    {"physics_remove_fixture", F_PhysicsRemoveFixture, 2},
    {"physics_get_friction", F_PhysicsGetFriction, 1},
    {"physics_get_density", F_PhysicsGetDensity, 1},
    {"physics_get_restitution", F_PhysicsGetRestitution, 1},
    {"physics_set_friction", F_PhysicsSetFriction, 2},
    {"physics_set_density", F_PhysicsSetDensity, 2},
    {"physics_set_restitution", F_PhysicsSetRestitution, 2},
    {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7},
    {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8},
    {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11},
    {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13},
    {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12},
    {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12},
    {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5},
    {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8},
    {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7},
    {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2},
    {"physics_joint_get_value", F_PhysicsJointGetValue, 2},
    {"physics_joint_set_value", F_PhysicsJointSetValue, 3},
    {"physics_joint_delete", F_PhysicsJointDelete, 1},
    {"physics_particle_create", F_PhysicsParticleCreate, 8},
    {"physics_particle_delete", F_PhysicsParticleDelete, 1},
    {"physics_particle_delete_region_circle", F_PhysicsParticleDeleteRegionCircle, 3},
    {"physics_particle_delete_region_box", F_PhysicsParticleDeleteRegionBox, 4},
    {"physics_particle_delete_region_poly", F_PhysicsParticleDeleteRegionPoly, 1},
    {"physics_particle_set_flags", F_PhysicsParticleSetFlags, 2},
    {"physics_particle_set_category_flags", F_PhysicsParticleSetCategoryFlags, 2},
    {"physics_particle_draw", F_PhysicsParticleDraw, 4},
    {"physics_particle_draw_ext", F_PhysicsParticleDrawExt, 9},
    {"physics_particle_count", F_PhysicsParticleCount, 0},
    {"physics_particle_get_data", F_PhysicsParticleGetData, 2},
    {"physics_particle_get_data_particle", F_PhysicsParticleGetDataParticle, 2},
    {"physics_particle_group_begin", F_PhysicsParticleGroupBegin, 12},
    {"physics_particle_group_circle", F_PhysicsParticleGroupCircle, 2},
    {"physics_particle_group_box", F_PhysicsParticleGroupBox, 3},
    {"physics_particle_group_polygon", F_PhysicsParticleGroupPolygon, 1},
    {"physics_particle_group_add_point", F_PhysicsParticleGroupAddPoint, 3},
    {"physics_particle_group_end", F_PhysicsParticleGroupEnd, 0},
    {"physics_particle_group_join", F_PhysicsParticleGroupJoin, 2},
    {"physics_particle_group_delete", F_PhysicsParticleGroupDelete, 1},
    {"physics_particle_group_count", F_PhysicsParticleGroupCount, 1},
    {"physics_particle_group_get_data", F_PhysicsParticleGroupGetData, 3},
    {"physics_particle_group_get_mass", F_PhysicsParticleGroupGetMass, 1},
    {"physics_particle_group_get_inertia", F_PhysicsParticleGroupGetInertia, 1},
    {"physics_particle_group_get_centre_x", F_PhysicsParticleGroupGetCentreX, 1},
    {"physics_particle_group_get_centre_y", F_PhysicsParticleGroupGetCentreY, 1},
    {"physics_particle_group_get_vel_x", F_PhysicsParticleGroupGetVelX, 1},
    {"physics_particle_group_get_vel_y", F_PhysicsParticleGroupGetVelY, 1},
    {"physics_particle_group_get_ang_vel", F_PhysicsParticleGroupGetAngVel, 1},
    {"physics_particle_group_get_x", F_PhysicsParticleGroupGetX, 1},
    {"physics_particle_group_get_y", F_PhysicsParticleGroupGetY, 1},
    {"physics_particle_group_get_angle", F_PhysicsParticleGroupGetAngle, 1},
    {"physics_particle_set_group_flags", F_PhysicsParticleSetGroupFlags, 2},
    {"physics_particle_get_group_flags", F_PhysicsParticleGetGroupFlags, 1},
    {"physics_particle_get_max_count", F_PhysicsParticleGetMaxCount, 0},
    {"physics_particle_get_radius", F_PhysicsParticleGetRadius, 0},
    {"physics_particle_get_density", F_PhysicsParticleGetDensity, 0},
    {"physics_particle_get_damping", F_PhysicsParticleGetDamping, 0},
    {"physics_particle_get_gravity_scale", F_PhysicsParticleGetGravityScale, 0},
    {"physics_particle_set_max_count", F_PhysicsParticleSetMaxCount, 1},
    {"physics_particle_set_radius", F_PhysicsParticleSetRadius, 1},
    {"physics_particle_set_density", F_PhysicsParticleSetDensity, 1},
    {"physics_particle_set_damping", F_PhysicsParticleSetDamping, 1},
    {"physics_particle_set_gravity_scale", F_PhysicsParticleSetGravityScale, 1},
};
// Taken from the array itself, so it follows when rows are added. This has to be done here, where
// the array's size is known; the header declares it without one, and std::size would not compile
// there.
const int32_t g_PhysicsBuiltinCount = static_cast<int32_t>(std::size(g_PhysicsBuiltins));

void Physics_RegisterBuiltins()
{
    // The array and its count go in together, so a new row needs no change here.
    Function_AddRows(g_PhysicsBuiltins, g_PhysicsBuiltinCount, 1);
}

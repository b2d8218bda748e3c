/*
 * Carries script calls about particles to the particle system of the current room's physics world.
 * Positions, lengths and linear velocities are multiplied by the world's scale on the way in and
 * divided by it on the way out, while angles pass between degrees and radians. A group is built
 * over several calls: the begin call fills a pending definition, a shape call and any point calls
 * fill a pending shape, and the end call makes the group from both. That pending state lives in
 * the world's particles, so it outlasts each call. Without a world, a builtin reports an error and
 * changes no particles.
 */
#include "world/physics/Builtins_PhysicsParticle.h"

#include "base/console/ReportError.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"
#include "world/physics/PhysicsParticleData.h"
#include "world/physics/PhysicsParticleDraw.h"
#include "world/physics/PhysicsShapes.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kToRadians = PHYSICS_PI / 180.0f;
constexpr float kToDegrees = 180.0f / PHYSICS_PI;

// The current room's world, or null (reported behind the prefix).
CPhysicsWorld* World(const char* prefix)
{
    // The world is looked up on each call and not kept, so a builtin acts on whichever world is
    // current when it runs. Callers need only test for null, since the error has been reported by
    // then.
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr)
        ReportError("%s The current room does not have a physics world representation", prefix);
    return world;
}

// A value of a valid group (0 for any other number) as the result.
template <typename F>
void GroupValue(RValue& result, RValue* args, const char* prefix, F value)
{
    // A script sees one of three outcomes: -1 without a world, 0 for a group that is not valid,
    // and otherwise what the callback returns. The callback runs only after ValidGroup has passed,
    // so it can index the group without a test of its own.
    RValue_FromReal(&result, -1.0);
    CPhysicsWorld* world = World(prefix);
    if (world == nullptr)
        return;
    const PhysicsParticles& particles = world->Particles();
    const int32_t group = Arg_GetInt32(args, 0);
    // The callback gets the scale because only some values need it: with a scale of 0.1, a centre
    // at 5.0 in the world comes back as 50, while a mass or an angle ignores it.
    RValue_FromReal(&result, particles.ValidGroup(group) ? value(particles, group, world->Scale()) : 0.0);
}

// The buffer that the data builtins write into, or null (reported).
IBuffer* DataBuffer(int32_t index)
{
    IBuffer* buffer = BufferManager_Get(index);
    if (buffer == nullptr)
        ReportError("Illegal Buffer Index");
    return buffer;
}

// The range is half open: first is included and end is not. Callers pass 0 and Count() for the
// whole system, or index and index + 1 for a single particle.
void WriteData(RValue& result, CPhysicsWorld* world, int32_t bufferIndex, uint32_t what, int32_t first, int32_t end)
{
    // The result stays -1 whether or not anything is written; the data itself reaches the script
    // through the buffer.
    RValue_FromReal(&result, -1.0);
    if (IBuffer* buffer = DataBuffer(bufferIndex))
        PhysicsParticle_WriteData(world->Particles(), world->Scale(), buffer, what, first, end);
}

void Draw(RValue* args, const char* prefix, const ParticleDrawStyle& style)
{
    // Both draw builtins share arguments 0 to 3, which are read here. The extended one has already
    // put its arguments 4 to 8 into the style by this point.
    if (CPhysicsWorld* world = World(prefix))
        PhysicsParticle_Draw(world->Particles(), world->Scale(), Arg_GetUInt32(args, 0), Arg_GetInt32(args, 1),
                             Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), style);
}

template <typename Setter>
void SetSetting(RValue* args, const char* prefix, Setter set)
{
    // The setter receives the number as the script gave it and decides both whether to scale it
    // and whether to accept it. A refused value is not stored, which leaves the earlier setting in
    // force.
    if (CPhysicsWorld* world = World(prefix))
        set(world->Particles(), world->Scale(), Arg_GetFloat(args, 0));
}

} // namespace

void F_PhysicsParticleCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Set before the early returns, so that a missing world or a refused position or velocity
    // gives -1 in place of what Create returns.
    RValue_FromReal(&result, -1.0);
    CPhysicsWorld* world = World("physics_particle_create()");
    if (world == nullptr)
        return;
    const float s = world->Scale();
    const b2Vec2 position(Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2) * s);
    // A velocity is a length per unit of time, so it scales just as a position does: 30 at a scale
    // of 0.1 becomes 3.0.
    const b2Vec2 velocity(Arg_GetFloat(args, 3) * s, Arg_GetFloat(args, 4) * s);
    // The scaled values are tested, so a product that overflows to infinity is refused along with
    // NaN.
    if (!Physics_Check(position.IsValid() && velocity.IsValid(), L"p.IsValid() && v.IsValid()"))
        return;
    const ParticleColour colour = PhysicsParticle_Colour(Arg_GetInt32(args, 5), Arg_GetFloat(args, 6));
    RValue_FromInt(&result, world->Particles().Create(Arg_GetUInt32(args, 0), position, velocity, colour,
                                                      Arg_GetInt32(args, 7)));
}

void F_PhysicsParticleDelete(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsWorld* world = World("physics_particle_delete()"))
        world->Particles().Destroy(Arg_GetInt32(args, 0));
}

void F_PhysicsParticleDeleteRegionCircle(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_delete_region_circle()");
    if (world == nullptr)
        return;
    const float s = world->Scale();
    b2CircleShape circle;
    // The absolute value makes a negative radius count by its size: -20 at a scale of 0.1 gives
    // 2.0. The circle's own centre stays at the origin, and the transform below puts it in place.
    circle.m_radius = std::fabs(Arg_GetFloat(args, 2) * s);
    const b2Transform at(b2Vec2(Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s), b2Rot(0.0f));
    world->Particles().DestroyInShape(circle, at);
}

void F_PhysicsParticleDeleteRegionBox(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_delete_region_box()");
    if (world == nullptr)
        return;
    const float s = world->Scale();
    b2PolygonShape box;
    // SetAsBox takes half extents, so arguments of 10 and 5 cover a region 20 wide and 10 high
    // around the point in arguments 0 and 1. The zero rotation keeps its sides parallel to the
    // axes.
    box.SetAsBox(Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s);
    const b2Transform at(b2Vec2(Arg_GetFloat(args, 0) * s, Arg_GetFloat(args, 1) * s), b2Rot(0.0f));
    world->Particles().DestroyInShape(box, at);
}

void F_PhysicsParticleDeleteRegionPoly(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_delete_region_poly()");
    // The list is looked up only once a world has been found. A missing or empty list ends the
    // call with nothing deleted.
    CDS_List* list = world != nullptr ? DsList_Get(Arg_GetInt32(args, 0)) : nullptr;
    if (list == nullptr || list->Size() == 0)
        return;
    const float s = world->Scale();
    b2Vec2 points[PendingParticleShape::kMaxPoints];
    // Two entries make one point, x and then y, so a list of 7 values gives 3 points and its last
    // value is ignored. The cap keeps the loop inside the fixed array, and pairs beyond it are
    // ignored too.
    const int32_t count = std::min(list->Size() / 2, PendingParticleShape::kMaxPoints);
    for (int32_t i = 0; i < count; ++i) {
        points[i].Set(static_cast<float>(RValue_Real(list->GetItem(2 * i))) * s,
                      static_cast<float>(RValue_Real(list->GetItem(2 * i + 1))) * s);
    }
    b2PolygonShape polygon;
    // Particles are removed only if the points could be made into a polygon. The points are
    // already in world coordinates, so the transform has to be the identity or the region would
    // shift.
    if (PhysicsShape_SetPolygon(&polygon, points, count)) {
        b2Transform origin;
        origin.SetIdentity();
        world->Particles().DestroyInShape(polygon, origin);
    }
}

void F_PhysicsParticleSetFlags(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsWorld* world = World("physics_particle_set_flags()"))
        world->Particles().SetFlags(Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1));
}

void F_PhysicsParticleSetCategoryFlags(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_set_category_flags()");
    if (world == nullptr)
        return;
    PhysicsParticles& particles = world->Particles();
    const int32_t category = Arg_GetInt32(args, 0);
    const uint32_t flags = Arg_GetUInt32(args, 1);
    for (int32_t i = 0; i < particles.Count(); ++i) {
        // Category 0 selects every particle; any other number selects the particles whose user
        // data equals it once both sides are 32-bit signed integers.
        if (category == 0 || static_cast<int32_t>(particles.UserData()[i]) == category)
            particles.SetFlags(i, flags);
    }
}

void F_PhysicsParticleDraw(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The style's defaults are used unchanged, and no argument past the four that Draw reads is
    // needed.
    Draw(args, "physics_particles_draw()", ParticleDrawStyle{});
}

void F_PhysicsParticleDrawExt(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ParticleDrawStyle style;
    style.xscale = Arg_GetFloat(args, 4);
    style.yscale = Arg_GetFloat(args, 5);
    style.angle = Arg_GetFloat(args, 6) * kToRadians;
    style.colour = Arg_GetUInt32(args, 7);
    style.alpha = Arg_GetFloat(args, 8);
    // Colour and alpha come from the call here, so the style is told not to use the particles' own
    // colours.
    style.ownColours = false;
    Draw(args, "physics_particles_draw()", style);
}

void F_PhysicsParticleCount(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsWorld* world = World("physics_particle_count()"))
        RValue_FromInt(&result, world->Particles().Count());
}

void F_PhysicsParticleGetData(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // WriteData also sets -1, but it is not reached without a world, so the result has to be set
    // here first.
    RValue_FromReal(&result, -1.0);
    if (CPhysicsWorld* world = World("physics_particle_data()"))
        WriteData(result, world, Arg_GetInt32(args, 0), Arg_GetUInt32(args, 1), 0, world->Particles().Count());
}

void F_PhysicsParticleGetDataParticle(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    CPhysicsWorld* world = World("physics_particle_get_data_particle()");
    if (world == nullptr)
        return;
    // Registered with two arguments but reads three: a call with two
    // selects nothing rather than reading past the arguments.
    const uint32_t what = argc > 2 ? Arg_GetUInt32(args, 2) : 0;
    const int32_t index = Arg_GetInt32(args, 0);
    // One particle is passed as a range of length one: index 5 becomes 5 up to, but not including,
    // 6.
    WriteData(result, world, Arg_GetInt32(args, 1), what, index, index + 1);
}

void F_PhysicsParticleGroupGetData(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    CPhysicsWorld* world = World("physics_particle_group_get_data()");
    if (world == nullptr)
        return;
    const int32_t group = Arg_GetInt32(args, 0);
    // The buffer is fetched before the group is tested, so a bad buffer index is reported even
    // when the group is not valid either. A group that is not valid ends the call with no message
    // from here.
    IBuffer* buffer = DataBuffer(Arg_GetInt32(args, 1));
    if (buffer == nullptr || !world->Particles().ValidGroup(group))
        return;
    const ParticleGroup& g = world->Particles().Group(group);
    // A group's particles lie side by side, from first up to but not including last: 10 and 25
    // stand for particles 10 to 24. The group count builtin relies on the same rule when it
    // returns last - first, here 15.
    PhysicsParticle_WriteData(world->Particles(), world->Scale(), buffer, Arg_GetUInt32(args, 2), g.first, g.last);
}

void F_PhysicsParticleGroupBegin(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_group_begin()");
    if (world == nullptr)
        return;
    // Arguments 2 to 7 hold the position, angle, linear velocity and angular velocity. They are
    // all tested before the pending definition is touched, so a refused call leaves the earlier
    // definition whole and not half replaced.
    for (int i = 2; i < 8; ++i) {
        if (!Physics_Check(Physics_Finite(Arg_GetFloat(args, i)), L"b2IsValid(value)"))
            return;
    }
    const float s = world->Scale();
    // Only the definition is written. The pending shape is left alone, so the shape may be chosen
    // before or after this call, as long as both are in place when the group is ended.
    ParticleGroupDef& def = world->Particles().m_pendingDef;
    def.flags = Arg_GetUInt32(args, 0);
    def.groupFlags = Arg_GetUInt32(args, 1);
    def.position.Set(Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s);
    def.angle = -Arg_GetFloat(args, 4) * kToRadians;
    def.linearVelocity.Set(Arg_GetFloat(args, 5) * s, Arg_GetFloat(args, 6) * s);
    def.angularVelocity = Arg_GetFloat(args, 7) * kToRadians;
    def.colour = PhysicsParticle_Colour(Arg_GetInt32(args, 8), Arg_GetFloat(args, 9));
    def.strength = Arg_GetFloat(args, 10);
    def.userData = Arg_GetInt32(args, 11);
}

void F_PhysicsParticleGroupCircle(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_group_circle()");
    if (world == nullptr)
        return;
    PendingParticleShape& shape = world->Particles().m_pendingShape;
    shape.kind = PendingParticleShape::CIRCLE;
    // The circle is centred on the origin because the group's place is given separately, by the
    // position in the pending definition.
    shape.circle.m_p.SetZero();
    shape.circle.m_radius = std::fabs(Arg_GetFloat(args, 0) * world->Scale());
}

void F_PhysicsParticleGroupBox(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_group_box()");
    if (world == nullptr)
        return;
    float hw = Arg_GetFloat(args, 0);
    float hh = Arg_GetFloat(args, 1);
    // A half extent of exactly zero is replaced by one script unit before scaling, so that the box
    // has an area: 0 and 8 at a scale of 0.1 give half extents of 0.1 and 0.8.
    hw = hw == 0.0f ? 1.0f : hw;
    hh = hh == 0.0f ? 1.0f : hh;
    PendingParticleShape& shape = world->Particles().m_pendingShape;
    shape.kind = PendingParticleShape::BOX;
    shape.polygon.SetAsBox(hw * world->Scale(), hh * world->Scale());
}

void F_PhysicsParticleGroupPolygon(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    CPhysicsWorld* world = World("physics_particle_group_polygon()");
    if (world == nullptr)
        return;
    PendingParticleShape& shape = world->Particles().m_pendingShape;
    shape.kind = PendingParticleShape::POLYGON;
    // Resetting the count drops the points of any earlier outline. The polygon itself is built
    // only in the end call, when all its points are known.
    shape.pointCount = 0;
}

void F_PhysicsParticleGroupAddPoint(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_group_add_point()");
    if (world == nullptr)
        return;
    PendingParticleShape& shape = world->Particles().m_pendingShape;
    // A point counts only while a polygon is the pending shape, so one given after a circle or box
    // call is dropped without a message. The same goes for points past kMaxPoints, which keeps the
    // write below inside the array.
    if (shape.kind != PendingParticleShape::POLYGON || shape.pointCount >= PendingParticleShape::kMaxPoints)
        return;
    shape.points[shape.pointCount++].Set(Arg_GetFloat(args, 0) * world->Scale(),
                                         Arg_GetFloat(args, 1) * world->Scale());
}

void F_PhysicsParticleGroupEnd(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    CPhysicsWorld* world = World("physics_particle_group_end()");
    if (world == nullptr)
        return;
    PhysicsParticles& particles = world->Particles();
    PendingParticleShape& shape = particles.m_pendingShape;
    const b2Shape* made = nullptr;
    // Declared outside the switch because made may still point to it when CreateGroup runs after
    // the switch.
    b2CircleShape nothing;
    switch (shape.kind) {
    case PendingParticleShape::NONE:
        // A group without a shape holds no particles.
        nothing.m_radius = 0.0f;
        made = &nothing;
        break;
    case PendingParticleShape::CIRCLE:
        made = &shape.circle;
        break;
    case PendingParticleShape::BOX:
        made = &shape.polygon;
        break;
    case PendingParticleShape::POLYGON:
        // A pending box was built by its own call, but an outline becomes a shape only here. If
        // the points cannot form a polygon, the result stays -1 and no group is made.
        if (!PhysicsShape_SetPolygon(&shape.polygon, shape.points, shape.pointCount))
            return;
        made = &shape.polygon;
        break;
    }
    RValue_FromInt(&result, particles.CreateGroup(particles.m_pendingDef, *made));
}

void F_PhysicsParticleGroupJoin(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsWorld* world = World("physics_particle_group_join()"))
        world->Particles().JoinGroups(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

void F_PhysicsParticleGroupDelete(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsWorld* world = World("physics_particle_group_delete()"))
        world->Particles().DestroyGroup(Arg_GetInt32(args, 0));
}

void F_PhysicsParticleGroupCount(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_count()", [](const PhysicsParticles& p, int32_t g, float) {
        return static_cast<double>(p.Group(g).last - p.Group(g).first);
    });
}

void F_PhysicsParticleGroupGetMass(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Mass, like inertia below, is returned in the physics world's own units, so the callback
    // leaves the scale unused.
    GroupValue(result, args, "physics_particle_group_get_mass()",
               [](const PhysicsParticles& p, int32_t g, float) { return static_cast<double>(p.GroupMass(g)); });
}

void F_PhysicsParticleGroupGetInertia(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_inertia()",
               [](const PhysicsParticles& p, int32_t g, float) { return static_cast<double>(p.GroupInertia(g)); });
}

void F_PhysicsParticleGroupGetCentreX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // This is the position GroupCentre gives, which need not be the origin of the group's
    // transform; the get_x and get_y builtins return that origin.
    GroupValue(result, args, "physics_particle_group_get_centre_x()",
               [](const PhysicsParticles& p, int32_t g, float s) { return static_cast<double>(p.GroupCentre(g).x / s); });
}

void F_PhysicsParticleGroupGetCentreY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_centre_y()",
               [](const PhysicsParticles& p, int32_t g, float s) { return static_cast<double>(p.GroupCentre(g).y / s); });
}

void F_PhysicsParticleGroupGetVelX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_vel_x()", [](const PhysicsParticles& p, int32_t g, float s) {
        // Dividing by the scale undoes the conversion made in the begin call: 3.0 in the world at
        // a scale of 0.1 reads as 30.
        return static_cast<double>(p.GroupLinearVelocity(g).x / s);
    });
}

void F_PhysicsParticleGroupGetVelY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_vel_y()", [](const PhysicsParticles& p, int32_t g, float s) {
        return static_cast<double>(p.GroupLinearVelocity(g).y / s);
    });
}

void F_PhysicsParticleGroupGetAngVel(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_ang_vel()", [](const PhysicsParticles& p, int32_t g, float) {
        // The stored rate is in radians, so half a turn per unit of time, about 3.1416, reads as
        // 180.
        return static_cast<double>(p.GroupAngularVelocity(g) * kToDegrees);
    });
}

void F_PhysicsParticleGroupGetX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_x()", [](const PhysicsParticles& p, int32_t g, float s) {
        return static_cast<double>(p.Group(g).transform.p.x / s);
    });
}

void F_PhysicsParticleGroupGetY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_y()", [](const PhysicsParticles& p, int32_t g, float s) {
        return static_cast<double>(p.Group(g).transform.p.y / s);
    });
}

void F_PhysicsParticleGroupGetAngle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_group_get_angle()", [](const PhysicsParticles& p, int32_t g, float) {
        // GetAngle works from the rotation's sine and cosine, so the result lies between -180 and
        // 180 and whole turns are not counted: a rotation of 270 degrees reads as -90.
        return static_cast<double>(p.Group(g).transform.q.GetAngle() * kToDegrees);
    });
}

void F_PhysicsParticleSetGroupFlags(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CPhysicsWorld* world = World("physics_particle_set_group_flags()");
    const int32_t group = Arg_GetInt32(args, 0);
    // The null test has to come first, as ValidGroup is asked of the world's particles. A group
    // that is not valid is left out without a message from here.
    if (world != nullptr && world->Particles().ValidGroup(group))
        world->Particles().SetGroupFlags(group, Arg_GetUInt32(args, 1));
}

void F_PhysicsParticleGetGroupFlags(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupValue(result, args, "physics_particle_get_group_flags()",
               [](const PhysicsParticles& p, int32_t g, float) { return static_cast<double>(p.Group(g).flags); });
}

void F_PhysicsParticleGetMaxCount(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsWorld* world = World("physics_particle_max_count()"))
        RValue_FromInt(&result, world->Particles().m_maxCount);
}

void F_PhysicsParticleGetRadius(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    // The radius is stored in world units, so dividing by the scale gives back the number that the
    // setter was called with, up to float rounding.
    if (CPhysicsWorld* world = World("physics_particle_radius()"))
        RValue_FromReal(&result, world->Particles().m_radius / world->Scale());
}

void F_PhysicsParticleGetDensity(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    // Density, damping and gravity scale are stored without scaling, so they are returned as they
    // stand.
    if (CPhysicsWorld* world = World("physics_particle_density()"))
        RValue_FromReal(&result, world->Particles().m_density);
}

void F_PhysicsParticleGetDamping(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsWorld* world = World("physics_particle_damping()"))
        RValue_FromReal(&result, world->Particles().m_damping);
}

void F_PhysicsParticleGetGravityScale(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, -1.0);
    if (CPhysicsWorld* world = World("physics_particle_gravity_scale()"))
        RValue_FromReal(&result, world->Particles().m_gravityScale);
}

void F_PhysicsParticleSetMaxCount(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // A negative limit becomes 0. Only the number is stored; this call removes no particles that
    // already exist.
    if (CPhysicsWorld* world = World("physics_particle_set_max_count()"))
        world->Particles().m_maxCount = std::max(Arg_GetInt32(args, 0), 0);
}

void F_PhysicsParticleSetRadius(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The product is tested and not the bare argument, so a radius that becomes zero or infinite
    // through scaling is refused as well. A radius of 4 at a scale of 0.1 is stored as 0.4.
    SetSetting(args, "physics_particle_set_radius()", [](PhysicsParticles& p, float scale, float radius) {
        // The radius sets the spacing that groups are sampled at.
        if (Physics_Check(Physics_Finite(radius * scale) && radius * scale > 0.0f, L"radius > 0.0f"))
            p.m_radius = radius * scale;
    });
}

void F_PhysicsParticleSetDensity(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetSetting(args, "physics_particle_set_density()", [](PhysicsParticles& p, float, float density) {
        // Zero is refused here along with negative numbers, unlike in the damping and gravity
        // scale setters, which ask only for a finite number.
        if (Physics_Check(Physics_Finite(density) && density > 0.0f, L"density > 0.0f"))
            p.m_density = density;
    });
}

void F_PhysicsParticleSetDamping(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetSetting(args, "physics_particle_set_damping()", [](PhysicsParticles& p, float, float damping) {
        if (Physics_Check(Physics_Finite(damping), L"b2IsValid(damping)"))
            p.m_damping = damping;
    });
}

void F_PhysicsParticleSetGravityScale(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetSetting(args, "physics_particle_set_gravity_scale()", [](PhysicsParticles& p, float, float gravityScale) {
        // Zero and negative factors are accepted, since the only condition is that the number is
        // finite.
        if (Physics_Check(Physics_Finite(gravityScale), L"b2IsValid(gravityScale)"))
            p.m_gravityScale = gravityScale;
    });
}

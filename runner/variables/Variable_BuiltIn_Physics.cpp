// The physics builtin variables of instances: they read and steer the body
// that an instance owns in the current room's physics world, converting
// metres, radians and seconds to pixels, degrees and steps. Reads give
// undefined without the body (or the world, for the rows that scale);
// writes report why they cannot be made.
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"

#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"
#include "world/rooms/Room_InstanceWalk.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace {

// Radians to degrees, for the getters: a body at 0.5 radians reads about 28.65.
constexpr float kToDegrees = 180.0f / PHYSICS_PI;

// Folds three failures into one null: no instance, no physics object, or a physics object without
// a body. A caller that gets a pointer may use Body() without testing it again.
CPhysicsObject* PhysicsOf(ZqObjectBase* self)
{
    CInstance* instance = BuiltIn_Instance(self);
    CPhysicsObject* physics = instance != nullptr ? instance->m_pPhysicsObject : nullptr;
    return physics != nullptr && physics->Body() != nullptr ? physics : nullptr;
}

// What a getter needs: the body, and for the rows that scale the world.
struct Reading
{
    // Kept beside the body because the previous position is stored in the physics object, not in
    // the body.
    const CPhysicsObject* physics;
    const b2Body* body;
    // Metres per pixel, so dividing metres by it gives pixels. GetBody leaves it and the rate at
    // 0, so a value function that divides by either must be registered through GetScaled.
    float scale;
    // Steps per second; dividing a value per second by it gives the value per step.
    float rate;
};

using BodyValue = double (*)(const Reading& r);

// Rows that read the body alone.
template <BodyValue Value>
bool GetBody(ZqObjectBase* self, int32_t, RValue* out)
{
    const CPhysicsObject* physics = PhysicsOf(self);
    if (physics == nullptr)
        return BuiltIn_OutUndefined(out);
    // Scale and rate are filled with 0 as these rows do not use them, which lets them work without
    // asking for a world.
    return BuiltIn_OutReal(out, Value(Reading{physics, physics->Body(), 0.0f, 0.0f}));
}

// Rows that also scale by the current room's world.
template <BodyValue Value>
bool GetScaled(ZqObjectBase* self, int32_t, RValue* out)
{
    const CPhysicsWorld* world = Physics_CurrentWorld();
    const CPhysicsObject* physics = PhysicsOf(self);
    if (world == nullptr || physics == nullptr)
        return BuiltIn_OutUndefined(out);
    // Scale and rate are fetched on each read, so a change of either shows in the next value.
    return BuiltIn_OutReal(out, Value(Reading{physics, physics->Body(), world->Scale(), Physics_StepRate()}));
}

double Flag(bool on)
{
    return on ? 1.0 : 0.0;
}

double Rotation(const Reading& r) { return r.body->GetAngle() * kToDegrees; }
// Degrees per second, not per step; phy_speed_x and phy_speed_y are the rows that count in steps.
double AngularVelocity(const Reading& r) { return r.body->GetAngularVelocity() * kToDegrees; }
double AngularDamping(const Reading& r) { return r.body->GetAngularDamping(); }
double LinearDamping(const Reading& r) { return r.body->GetLinearDamping(); }
double Bullet(const Reading& r) { return Flag(r.body->IsBullet()); }
double FixedRotation(const Reading& r) { return Flag(r.body->IsFixedRotation()); }
double Active(const Reading& r) { return Flag(r.body->IsEnabled()); }
double Mass(const Reading& r) { return r.body->GetMass(); }
// The library gives the inertia about the body origin already.
double Inertia(const Reading& r) { return r.body->GetInertia(); }
// A static body reads 0 here and in Kinematic as well, so the two rows together tell the three
// body types apart.
double Dynamic(const Reading& r) { return Flag(r.body->GetType() == b2_dynamicBody); }
double Kinematic(const Reading& r) { return Flag(r.body->GetType() == b2_kinematicBody); }
double Sleeping(const Reading& r) { return Flag(!r.body->IsAwake()); }
// With a scale of 0.1 a body at 5 metres reads as 50 pixels.
double PositionX(const Reading& r) { return r.body->GetPosition().x / r.scale; }
double PositionY(const Reading& r) { return r.body->GetPosition().y / r.scale; }
// Taken from the physics object but held in metres like the body's own position, hence the same
// division.
double PreviousX(const Reading& r) { return r.physics->m_previousX / r.scale; }
double PreviousY(const Reading& r) { return r.physics->m_previousY / r.scale; }
// The centre of mass, which differs from the body's position when its shapes are not balanced
// around the origin.
double CentreX(const Reading& r) { return r.body->GetWorldCenter().x / r.scale; }
double CentreY(const Reading& r) { return r.body->GetWorldCenter().y / r.scale; }
double VelocityX(const Reading& r) { return r.body->GetLinearVelocity().x / r.scale; }
double VelocityY(const Reading& r) { return r.body->GetLinearVelocity().y / r.scale; }
// Two conversions in a row: at scale 0.1 and 60 steps per second, 6 metres per second is 60 pixels
// per second and so 1 pixel per step.
double SpeedX(const Reading& r) { return r.body->GetLinearVelocity().x / r.scale / r.rate; }
double SpeedY(const Reading& r) { return r.body->GetLinearVelocity().y / r.scale / r.rate; }
// The length of the velocity in pixels per step, so it is not negative: components 3 and -4 give
// 5.
double Speed(const Reading& r)
{
    const double x = SpeedX(r);
    const double y = SpeedY(r);
    return std::sqrt(y * y + x * x);
}

// Returns false so that a setter can report and fail in one statement. The instance must not be
// null, as its object index is read for the message.
bool ReportNoBody(const CInstance* instance)
{
    ReportError("Can not set the physics property for object \"%s\", as physics have not been enabled for this "
                "object.",
                Physics_ObjectName(instance->m_objectIndex));
    return false;
}

using BodySetter = void (*)(CPhysicsObject* physics, float value);

// Rows that act on the body; those that scale by the world do nothing
// without a room and report a room without a world.
template <BodySetter Set, bool Scaled>
bool SetPhysics(ZqObjectBase* self, int32_t, const RValue* value)
{
    CInstance* instance = BuiltIn_Instance(self);
    // These cases end quietly: there is no instance to name in a report, or no room whose world
    // could be missing.
    if (instance == nullptr || (Scaled && !Room_HasCurrent()))
        return true;
    // Tested before the body, so that in a room without physics the message speaks of the room and
    // not of the object.
    if (Scaled && Physics_CurrentWorld() == nullptr) {
        ReportError("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    CPhysicsObject* physics = PhysicsOf(self);
    if (physics == nullptr)
        return ReportNoBody(instance);
    // The value is converted after the checks have passed. For the scaled rows a world is known to
    // exist by now, and the setters that call Scale() depend on it.
    Set(physics, static_cast<float>(RValue_Real(value)));
    return true;
}

// Rows choose between these two. A setter that uses Scale() has to go through SetScaled, since
// SetBody does not look for a world.
template <BodySetter Set>
constexpr BuiltinVariableSetter SetBody = SetPhysics<Set, false>;
template <BodySetter Set>
constexpr BuiltinVariableSetter SetScaled = SetPhysics<Set, true>;

// Accepts zero and finite positive values. NaN, the infinities and negative numbers fail the
// condition, and the damping setters write nothing unless Physics_Check returns true.
bool Damping(float value)
{
    return Physics_Check(std::isfinite(value) && value >= 0.0f, L"b2IsValid(damping) && damping >= 0.0f");
}

// The value is handed over unconverted, although the getter turns radians into degrees; the same
// goes for SetAngularVelocity. Any conversion is left to the physics object.
void SetRotation(CPhysicsObject* p, float v) { p->SetRotation(v); }
void SetAngularVelocity(CPhysicsObject* p, float v) { p->SetAngularVelocity(v); }
void SetAngularDamping(CPhysicsObject* p, float v)
{
    if (Damping(v))
        p->Body()->SetAngularDamping(v);
}
void SetLinearDamping(CPhysicsObject* p, float v)
{
    if (Damping(v))
        p->Body()->SetLinearDamping(v);
}
// Truth is a threshold here, as for the two setters below: 1 switches on, while 0.5, 0 and -1
// switch off.
void SetBullet(CPhysicsObject* p, float v) { p->Body()->SetBullet(v > 0.5f); }
void SetFixedRotation(CPhysicsObject* p, float v) { p->Body()->SetFixedRotation(v > 0.5f); }
void SetActive(CPhysicsObject* p, float v) { p->Body()->SetEnabled(v > 0.5f); }

// Dereferences the world without a test, so it relies on the check that SetPhysics makes for
// scaled rows.
float Scale()
{
    return Physics_CurrentWorld()->Scale();
}

// Position is set as a pair, so the other axis is taken from the body, where it is in metres
// already and must not be scaled again. At scale 0.1, writing 50 asks for 5 metres in x and the y
// that the body has.
void SetPositionX(CPhysicsObject* p, float v) { p->SetPosition(v * Scale(), p->Body()->GetPosition().y); }
void SetPositionY(CPhysicsObject* p, float v) { p->SetPosition(p->Body()->GetPosition().x, v * Scale()); }
void SetVelocityX(CPhysicsObject* p, float v) { p->SetLinearVelocity(v * Scale(), p->Body()->GetLinearVelocity().y); }
void SetVelocityY(CPhysicsObject* p, float v) { p->SetLinearVelocity(p->Body()->GetLinearVelocity().x, v * Scale()); }
void SetSpeedX(CPhysicsObject* p, float v)
{
    // The reverse of SpeedX: 1 pixel per step at scale 0.1 and 60 steps per second becomes 6
    // metres per second.
    p->SetLinearVelocity(v * Scale() * Physics_StepRate(), p->Body()->GetLinearVelocity().y);
}
void SetSpeedY(CPhysicsObject* p, float v)
{
    p->SetLinearVelocity(p->Body()->GetLinearVelocity().x, v * Scale() * Physics_StepRate());
}

bool GetPointCount(ZqObjectBase* self, int32_t, RValue* out)
{
    // Needs a world but no body, unlike the other getters that ask for the world, so an instance
    // without physics gets a count and not undefined.
    const CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr)
        return BuiltIn_OutUndefined(out);
    return BuiltIn_OutReal(out, world->GetCollisionPointCount(BuiltIn_Instance(self)));
}

using ContactQuery = bool (CPhysicsWorld::*)(const CInstance*, int32_t, float&, float&) const;

// A negative contact index is refused (when a room runs) before the world is
// consulted; an index past the contact's points leaves the value unset.
template <const char* const* Name, ContactQuery Query, bool Y>
bool GetContact(ZqObjectBase* self, int32_t arrayIndex, RValue* out)
{
    // Without a room a negative index is not reported and goes on to the world test below.
    if (Room_HasCurrent() && arrayIndex < 0) {
        ReportError("Invalid index passed to %s %d", *Name, arrayIndex);
        return false;
    }
    const CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr)
        return BuiltIn_OutUndefined(out);
    float x = 0.0f;
    float y = 0.0f;
    // The query fills both coordinates and Y picks the one this row shows, so the x and y rows
    // share one query.
    if ((world->*Query)(BuiltIn_Instance(self), arrayIndex, x, y))
        return BuiltIn_OutReal(out, Y ? y : x);
    return true;
}

// A string literal cannot be a template argument, but the address of a named constant can;
// GetContact therefore takes a pointer to these and follows it for its message.
const char* const kCollisionX = "phy_collision_x";
const char* const kCollisionY = "phy_collision_y";
const char* const kNormalX = "phy_col_normal_x";
const char* const kNormalY = "phy_col_normal_y";

// The wrapper must suit the function it wraps: those that use the scale or the rate go through
// GetScaled or SetScaled, and the compiler does not check this. A row added here also shifts the
// ids of the instance rows that follow this batch.
const BuiltinVariableRow kPhysicsRows[] = {
    {"phy_rotation", GetBody<Rotation>, SetBody<SetRotation>},
    {"phy_position_x", GetScaled<PositionX>, SetScaled<SetPositionX>},
    {"phy_position_y", GetScaled<PositionY>, SetScaled<SetPositionY>},
    {"phy_angular_velocity", GetBody<AngularVelocity>, SetBody<SetAngularVelocity>},
    {"phy_linear_velocity_x", GetScaled<VelocityX>, SetScaled<SetVelocityX>},
    {"phy_linear_velocity_y", GetScaled<VelocityY>, SetScaled<SetVelocityY>},
    {"phy_speed_x", GetScaled<SpeedX>, SetScaled<SetSpeedX>},
    {"phy_speed_y", GetScaled<SpeedY>, SetScaled<SetSpeedY>},
    {"phy_angular_damping", GetBody<AngularDamping>, SetBody<SetAngularDamping>},
    {"phy_linear_damping", GetBody<LinearDamping>, SetBody<SetLinearDamping>},
    {"phy_bullet", GetBody<Bullet>, SetBody<SetBullet>},
    {"phy_fixed_rotation", GetBody<FixedRotation>, SetBody<SetFixedRotation>},
    {"phy_active", GetBody<Active>, SetBody<SetActive>},
    {"phy_mass", GetBody<Mass>, nullptr},
    {"phy_inertia", GetBody<Inertia>, nullptr},
    {"phy_com_x", GetScaled<CentreX>, nullptr},
    {"phy_com_y", GetScaled<CentreY>, nullptr},
    {"phy_speed", GetScaled<Speed>, nullptr},
    {"phy_dynamic", GetBody<Dynamic>, nullptr},
    {"phy_kinematic", GetBody<Kinematic>, nullptr},
    {"phy_sleeping", GetBody<Sleeping>, nullptr},
    {"phy_position_xprevious", GetScaled<PreviousX>, nullptr},
    {"phy_position_yprevious", GetScaled<PreviousY>, nullptr},
    {"phy_collision_points", GetPointCount, nullptr},
    {"phy_collision_x", GetContact<&kCollisionX, &CPhysicsWorld::GetCollisionPoint, false>, nullptr},
    {"phy_collision_y", GetContact<&kCollisionY, &CPhysicsWorld::GetCollisionPoint, true>, nullptr},
    {"phy_col_normal_x", GetContact<&kNormalX, &CPhysicsWorld::GetCollisionNormal, false>, nullptr},
    {"phy_col_normal_y", GetContact<&kNormalY, &CPhysicsWorld::GetCollisionNormal, true>, nullptr},
};

} // namespace

BuiltinVariableRows Variable_PhysicsRows()
{
    return BuiltinRows(kPhysicsRows);
}

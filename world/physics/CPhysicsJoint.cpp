/*
 * Keeps the table of joints that scripts know by number and turns numbered reads and writes into
 * calls on the library joint behind an entry. PhysicsJoint_Add makes the entry and stores its
 * address in the library joint, so that either leads to the other. GetValue and SetValue choose
 * the call by the joint's type and convert lengths with the world's scale. Spring changes go
 * through SetSpring, which works with SetDistanceLength to keep a distance joint's limits in step
 * with its spring. An entry holds plain pointers to its world and joint and owns neither.
 */
#include "world/physics/CPhysicsJoint.h"

#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>

#include <memory>
#include <unordered_map>

namespace {

constexpr float kToDegrees = 180.0f / PHYSICS_PI;
constexpr float kToRadians = PHYSICS_PI / 180.0f;
// The longest length the library's distance joint keeps, metres.
constexpr float kLongest = 100000.0f;

// Entries are held by pointer so that their addresses stay put when the map grows; the library
// joints keep those addresses in their user data.
std::unordered_map<int32_t, std::unique_ptr<CPhysicsJoint>> s_table;
int32_t s_lastId = 0;

// The cast itself checks nothing, so the type tag is compared first; a joint of another type gives
// null.
template <typename T>
T* As(b2Joint* joint, b2JointType type)
{
    return joint->GetType() == type ? static_cast<T*>(joint) : nullptr;
}

// EnableMotor and SetValue take a joint that passes this test and is neither revolute nor
// prismatic to be a wheel joint. A type added here needs its own branch in both.
bool HasMotor(b2JointType type)
{
    return type == e_revoluteJoint || type == e_prismaticJoint || type == e_wheelJoint;
}

} // namespace

CPhysicsJoint::CPhysicsJoint(CPhysicsWorld* world, b2Joint* joint, int32_t id)
    : m_world(world)
    , m_joint(joint)
    , m_id(id)
{
}

// A sleeping body is left out of the simulation, so a motor change could not move it until
// something else woke it.
void CPhysicsJoint::WakeBodies() const
{
    m_joint->GetBodyA()->SetAwake(true);
    m_joint->GetBodyB()->SetAwake(true);
}

void CPhysicsJoint::EnableMotor(bool enable)
{
    if (!HasMotor(m_joint->GetType()))
        return;
    WakeBodies();
    if (auto* j = As<b2RevoluteJoint>(m_joint, e_revoluteJoint))
        j->EnableMotor(enable);
    else if (auto* p = As<b2PrismaticJoint>(m_joint, e_prismaticJoint))
        p->EnableMotor(enable);
    else
        static_cast<b2WheelJoint*>(m_joint)->EnableMotor(enable);
}

// A rope reads 0 here because its only length is the upper limit, read through JOINT_MAX_LENGTH.
// Dividing by the scale turns metres into pixels: 5 m at 0.1 m per pixel is 50.
float CPhysicsJoint::Length1() const
{
    if (auto* d = As<b2DistanceJoint>(m_joint, e_distanceJoint))
        return m_rope ? 0.0f : d->GetLength() / m_world->Scale();
    if (auto* p = As<b2PulleyJoint>(m_joint, e_pulleyJoint))
        return p->GetLengthA() / m_world->Scale();
    return 0.0f;
}

float CPhysicsJoint::GetValue(int32_t selector) const
{
    const float scale = m_world->Scale();
    // The library's reaction and motor queries take the inverse time step.
    const float invDt = static_cast<float>(m_world->m_updateSpeed);
    const b2JointType type = m_joint->GetType();
    auto* revolute = As<b2RevoluteJoint>(m_joint, e_revoluteJoint);
    auto* prismatic = As<b2PrismaticJoint>(m_joint, e_prismaticJoint);
    auto* wheel = As<b2WheelJoint>(m_joint, e_wheelJoint);
    auto* friction = As<b2FrictionJoint>(m_joint, e_frictionJoint);
    // A rope is a distance joint too but has no spring, so it is left out. SetValue makes the same
    // test; the two must agree or a value could be set and then read back as 0.
    const bool spring = (type == e_distanceJoint && !m_rope) || wheel != nullptr || type == e_weldJoint;
    switch (selector) {
    case JOINT_ANCHOR_A_X: return m_joint->GetAnchorA().x / scale;
    case JOINT_ANCHOR_A_Y: return m_joint->GetAnchorA().y / scale;
    case JOINT_ANCHOR_B_X: return m_joint->GetAnchorB().x / scale;
    case JOINT_ANCHOR_B_Y: return m_joint->GetAnchorB().y / scale;
    case JOINT_REACTION_FORCE_X: return m_joint->GetReactionForce(invDt).x;
    case JOINT_REACTION_FORCE_Y: return m_joint->GetReactionForce(invDt).y;
    case JOINT_REACTION_TORQUE: return m_joint->GetReactionTorque(invDt);
    case JOINT_MOTOR_SPEED:
        if (revolute != nullptr)
            return revolute->GetMotorSpeed();
        if (prismatic != nullptr)
            return prismatic->GetMotorSpeed();
        return wheel != nullptr ? wheel->GetMotorSpeed() : 0.0f;
    // Radians, as the library keeps them; only the two limits are converted to degrees. A weld
    // joint gives its fixed reference angle, not the bodies' present one.
    case JOINT_ANGLE:
        if (revolute != nullptr)
            return revolute->GetJointAngle();
        return type == e_weldJoint ? static_cast<b2WeldJoint*>(m_joint)->GetReferenceAngle() : 0.0f;
    case JOINT_MOTOR_TORQUE:
        if (revolute != nullptr)
            return revolute->GetMotorTorque(invDt);
        return wheel != nullptr ? wheel->GetMotorTorque(invDt) : 0.0f;
    case JOINT_MAX_MOTOR_TORQUE:
        if (revolute != nullptr)
            return revolute->GetMaxMotorTorque();
        return wheel != nullptr ? wheel->GetMaxMotorTorque() : 0.0f;
    case JOINT_TRANSLATION:
        if (prismatic != nullptr)
            return prismatic->GetJointTranslation() / scale;
        return wheel != nullptr ? wheel->GetJointTranslation() / scale : 0.0f;
    // Not converted: metres per second along a prismatic joint's axis, radians per second for a
    // wheel.
    case JOINT_SPEED:
        if (prismatic != nullptr)
            return prismatic->GetJointSpeed();
        return wheel != nullptr ? wheel->GetJointAngularSpeed() : 0.0f;
    case JOINT_MOTOR_FORCE: return prismatic != nullptr ? prismatic->GetMotorForce(invDt) : 0.0f;
    case JOINT_MAX_MOTOR_FORCE: return prismatic != nullptr ? prismatic->GetMaxMotorForce() : 0.0f;
    case JOINT_LENGTH_1: return Length1();
    case JOINT_LENGTH_2:
        return type == e_pulleyJoint ? static_cast<b2PulleyJoint*>(m_joint)->GetLengthB() / scale : 0.0f;
    case JOINT_DAMPING_RATIO: return spring ? m_dampingRatio : 0.0f;
    case JOINT_FREQUENCY: return spring ? m_frequency : 0.0f;
    case JOINT_LOWER_ANGLE_LIMIT: return revolute != nullptr ? revolute->GetLowerLimit() * kToDegrees : 0.0f;
    case JOINT_UPPER_ANGLE_LIMIT: return revolute != nullptr ? revolute->GetUpperLimit() * kToDegrees : 0.0f;
    case JOINT_ANGLE_LIMITS: return revolute != nullptr && revolute->IsLimitEnabled() ? 1.0f : 0.0f;
    // The cast relies on m_rope being set on distance joints alone.
    case JOINT_MAX_LENGTH:
        return m_rope ? static_cast<b2DistanceJoint*>(m_joint)->GetMaxLength() / scale : 0.0f;
    case JOINT_MAX_TORQUE: return friction != nullptr ? friction->GetMaxTorque() : 0.0f;
    case JOINT_MAX_FORCE: return friction != nullptr ? friction->GetMaxForce() : 0.0f;
    default: return 0.0f;
    }
}

// Selectors that can only be read, such as the anchors and reactions, end in the default case and
// change nothing. The number is checked before the type, so one that is not finite is reported
// even when the joint lacks the selector.
void CPhysicsJoint::SetValue(int32_t selector, float value)
{
    if (selector < JOINT_ANCHOR_A_X || selector > JOINT_MAX_FORCE)
        return;
    if (!Physics_Check(Physics_Finite(value), L"b2IsValid(value)"))
        return;
    const float scale = m_world->Scale();
    const b2JointType type = m_joint->GetType();
    auto* revolute = As<b2RevoluteJoint>(m_joint, e_revoluteJoint);
    auto* prismatic = As<b2PrismaticJoint>(m_joint, e_prismaticJoint);
    auto* wheel = As<b2WheelJoint>(m_joint, e_wheelJoint);
    auto* friction = As<b2FrictionJoint>(m_joint, e_frictionJoint);
    const bool spring = (type == e_distanceJoint && !m_rope) || wheel != nullptr || type == e_weldJoint;
    switch (selector) {
    case JOINT_MOTOR_SPEED:
        if (!HasMotor(type))
            return;
        WakeBodies();
        if (revolute != nullptr)
            revolute->SetMotorSpeed(value);
        else if (prismatic != nullptr)
            prismatic->SetMotorSpeed(value);
        else
            wheel->SetMotorSpeed(value);
        return;
    case JOINT_MAX_MOTOR_TORQUE:
        if (revolute != nullptr)
            revolute->SetMaxMotorTorque(value);
        else if (wheel != nullptr)
            wheel->SetMaxMotorTorque(value);
        return;
    case JOINT_MAX_MOTOR_FORCE:
        if (prismatic != nullptr)
            prismatic->SetMaxMotorForce(value);
        return;
    case JOINT_LENGTH_1:
        if (type == e_distanceJoint && !m_rope)
            SetDistanceLength(value * scale);
        return;
    // Stiffness and damping both depend on the frequency, so a change of either value passes the
    // stored other one along and both are worked out again.
    case JOINT_DAMPING_RATIO:
        if (spring)
            SetSpring(m_frequency, value);
        return;
    case JOINT_FREQUENCY:
        if (spring)
            SetSpring(value, m_dampingRatio);
        return;
    // The limit not being set is read back from the library, and the pair must stay in order at
    // every call. To go from 0..45 to 90..120 degrees, set the upper limit first: a lower limit of
    // 90 is refused while the upper is still 45.
    case JOINT_LOWER_ANGLE_LIMIT:
    case JOINT_UPPER_ANGLE_LIMIT: {
        if (revolute == nullptr)
            return;
        const bool lower = selector == JOINT_LOWER_ANGLE_LIMIT;
        const float lo = lower ? value * kToRadians : revolute->GetLowerLimit();
        const float hi = lower ? revolute->GetUpperLimit() : value * kToRadians;
        if (Physics_Check(lo <= hi, L"lower <= upper"))
            revolute->SetLimits(lo, hi);
        return;
    }
    case JOINT_ANGLE_LIMITS:
        if (revolute != nullptr)
            revolute->EnableLimit(value > 0.5f);
        return;
    case JOINT_MAX_LENGTH:
        if (m_rope)
            static_cast<b2DistanceJoint*>(m_joint)->SetMaxLength(value * scale);
        return;
    case JOINT_MAX_TORQUE:
    case JOINT_MAX_FORCE:
        // The type is tested first, so a negative value is reported only for a friction joint.
        if (friction == nullptr || !Physics_Check(value >= 0.0f, L"b2IsValid(value) && value >= 0.0f"))
            return;
        if (selector == JOINT_MAX_TORQUE)
            friction->SetMaxTorque(value);
        else
            friction->SetMaxForce(value);
        return;
    default:
        return;
    }
}

// A rigid distance joint holds its length exactly (minimum = maximum); a
// sprung one pulls toward it between no limits.
void CPhysicsJoint::SetDistanceLength(float metres)
{
    auto* d = static_cast<b2DistanceJoint*>(m_joint);
    // The library raises a length that is too short to its own minimum and returns the one it
    // kept; the limits below must use that one.
    const float length = d->SetLength(metres);
    // SetSpring has already opened the limits of a sprung joint, so only the rest length changes.
    if (m_frequency > 0.0f)
        return;
    // The library holds each limit against the other, so the minimum is dropped first. Going from
    // 5 m to 2 m, a maximum of 2 set while the minimum was still 5 would stay at 5.
    d->SetMinLength(0.0f);
    d->SetMaxLength(length);
    d->SetMinLength(length);
}

// The result depends on the bodies' masses at the time of the call and is not renewed when they
// change. Two bodies of 2 kg act as 1 kg, so 1 Hz with a ratio of 0.5 gives a stiffness of about
// 39.5 and a damping of about 6.28. A rope must not be passed through here, since its limits would
// be replaced.
void CPhysicsJoint::SetSpring(float frequency, float dampingRatio)
{
    // Stored before the switch because SetDistanceLength reads m_frequency to tell a rigid joint
    // from a sprung one.
    m_frequency = frequency;
    m_dampingRatio = dampingRatio;
    float stiffness = 0.0f;
    float damping = 0.0f;
    const b2Body* a = m_joint->GetBodyA();
    const b2Body* b = m_joint->GetBodyB();
    switch (m_joint->GetType()) {
    case e_distanceJoint: {
        auto* d = static_cast<b2DistanceJoint*>(m_joint);
        b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
        d->SetStiffness(stiffness);
        d->SetDamping(damping);
        if (frequency > 0.0f) {
            d->SetMinLength(0.0f);
            d->SetMaxLength(kLongest);
        } else {
            // Without a spring the joint becomes rigid at its present rest length, not at the
            // bodies' present distance.
            SetDistanceLength(d->GetLength());
        }
        break;
    }
    case e_wheelJoint:
        b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
        static_cast<b2WheelJoint*>(m_joint)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(m_joint)->SetDamping(damping);
        break;
    case e_weldJoint:
        // A weld joint's spring resists turning, so it is worked out from the bodies' rotational
        // inertia instead of their masses.
        b2AngularStiffness(stiffness, damping, frequency, dampingRatio, a, b);
        static_cast<b2WeldJoint*>(m_joint)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(m_joint)->SetDamping(damping);
        break;
    default:
        break;
    }
}

// Takes over the library joint's user data, which must not be used for anything else.
CPhysicsJoint* PhysicsJoint_Add(CPhysicsWorld* world, b2Joint* joint)
{
    const int32_t id = ++s_lastId;
    auto& slot = s_table[id];
    slot = std::make_unique<CPhysicsJoint>(world, joint, id);
    joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(slot.get());
    return slot.get();
}

CPhysicsJoint* PhysicsJoint_Find(int32_t id)
{
    auto it = s_table.find(id);
    return it != s_table.end() ? it->second.get() : nullptr;
}

// Null when the user data is 0, as it is after PhysicsJoint_FreeAll; the joint itself must not be
// null.
CPhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint)
{
    return reinterpret_cast<CPhysicsJoint*>(const_cast<b2Joint*>(joint)->GetUserData().pointer);
}

// The library joint's user data is not cleared, so the joint must not be looked up by
// PhysicsJoint_FindByJoint after this.
bool PhysicsJoint_Remove(int32_t id)
{
    return s_table.erase(id) > 0;
}

// Writes to the library joint of each entry left in the table, so an entry must be removed before
// or together with its joint.
void PhysicsJoint_FreeAll()
{
    // A world that outlives the table finds no entry behind its joints.
    for (auto& [id, joint] : s_table)
        joint->Joint()->GetUserData().pointer = 0;
    s_table.clear();
    s_lastId = 0;
}

/*
 * Script functions that create Box2D joints between two instances and later change, query or
 * delete them by id. Each create function first puts -1 into the result, then finds and wakes the
 * two bodies, checks its numbers, fills a Box2D definition and lets the current world make the
 * joint; Finish replaces the -1 with the id only when a joint came back. Lengths given in pixels
 * are multiplied by the world's scale, and angles in degrees are turned into radians.
 * Physics_FindInstance, which resolves the instance arguments, can be called from elsewhere too.
 */
#include "world/physics/Builtins_PhysicsJoint.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/objects/InstanceTable.h"
#include "world/objects/CObject.h"
#include "world/physics/CPhysicsJoint.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>

#include <cfloat>

namespace {

constexpr float kToRadians = PHYSICS_PI / 180.0f;
constexpr const char* kNoWorld = "The current room does not have a physics world representation";

// The two bodies of a create builtin, woken, with the current world.
struct JointBodies
{
    CPhysicsWorld* world = nullptr;
    b2Body* a = nullptr;
    b2Body* b = nullptr;

    // Reads a pixel pair from arguments i and i + 1; (100, 50) at a scale of 0.1 gives (10, 5).
    // The world must be set, which holds once FindBodies has returned true.
    b2Vec2 Point(RValue* args, int i) const
    {
        return b2Vec2(Arg_GetFloat(args, i) * world->Scale(), Arg_GetFloat(args, i + 1) * world->Scale());
    }
};

// Finds and wakes the bodies of arguments 0 and 1; false when reported.
bool FindBodies(const char* name, ZqObjectBase* self, ZqObjectBase* other, RValue* args, JointBodies& out)
{
    CInstance* instances[2];
    for (int i = 0; i < 2; ++i) {
        instances[i] = Physics_FindInstance(Arg_GetInt32(args, i), self, other);
        if (instances[i] == nullptr) {
            ReportError("Unable to find instance: %d", Arg_GetInt32(args, i));
            return false;
        }
    }
    out.world = Physics_CurrentWorld();
    for (CInstance* instance : instances) {
        if (instance->m_pPhysicsObject == nullptr || instance->m_pPhysicsObject->Body() == nullptr) {
            // A missing body is blamed on the room when it has no world, and on the instance
            // otherwise.
            if (out.world != nullptr)
                ReportError("%s: An instance does not have an associated physics representation", name);
            else
                ReportError("%s", kNoWorld);
            return false;
        }
    }
    if (out.world == nullptr) {
        ReportError("%s", kNoWorld);
        return false;
    }
    out.a = instances[0]->m_pPhysicsObject->Body();
    out.b = instances[1]->m_pPhysicsObject->Body();
    // Waking comes after every check, so a failed lookup leaves both bodies as they were.
    out.a->SetAwake(true);
    out.b->SetAwake(true);
    return true;
}

// Arguments first .. first + count - 1 are finite numbers, else reported:
// the library's solvers stop on infinities and NaN.
bool FiniteArgs(RValue* args, int first, int count)
{
    // The loop ends at the first bad value, so later ones are not reported. A start of 2 and a
    // count of 4 cover arguments 2 to 5.
    for (int i = first; i < first + count; ++i) {
        if (!Physics_Check(Physics_Finite(Arg_GetFloat(args, i)), L"b2IsValid(value)"))
            return false;
    }
    return true;
}

// A null joint leaves the -1 that the create function stored beforehand.
void Finish(RValue& result, const CPhysicsJoint* joint)
{
    if (joint != nullptr)
        RValue_FromInt(&result, joint->Id());
}

// The joint named by the argument, or null (reported).
CPhysicsJoint* JointArg(RValue* args, int i)
{
    CPhysicsJoint* joint = PhysicsJoint_Find(Arg_GetInt32(args, i));
    if (joint == nullptr)
        ReportError("A joint does not exist");
    return joint;
}

bool IsGearable(const CPhysicsJoint* joint)
{
    // A Box2D gear couples one coordinate of each joint, an angle or a translation, and takes it
    // only from these two kinds.
    const b2JointType type = joint->Joint()->GetType();
    return type == e_revoluteJoint || type == e_prismaticJoint;
}

} // namespace

CInstance* Physics_FindInstance(int32_t id, ZqObjectBase* self, ZqObjectBase* other)
{
    // After the two special ids, ids from INSTANCE_ID_FIRST up name single instances, and what is
    // left is an object index, for which the object's oldest instance stands in. Any other
    // negative id finds nothing.
    if (id == INSTANCE_ID_SELF || id == INSTANCE_ID_OTHER) {
        // Self or other may be a struct or the global object.
        ZqObjectBase* object = id == INSTANCE_ID_SELF ? self : other;
        return object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(object)
                                                                               : nullptr;
    }
    if (id >= INSTANCE_ID_FIRST)
        return Instance_FindById(id);
    const CObject* object = id >= 0 ? Object_Find(id) : nullptr;
    if (object == nullptr || object->m_instances.oldest == nullptr)
        return nullptr;
    return object->m_instances.oldest->instance;
}

void F_PhysicsJointDistanceCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_distance_create", self, other, args, bodies) || !FiniteArgs(args, 2, 4))
        return;
    b2DistanceJointDef def;
    // Initialize takes world points and fixes the joint's length to the distance between them at
    // this moment.
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2), bodies.Point(args, 4));
    def.collideConnected = Arg_GetBool(args, 6);
    Finish(result, bodies.world->CreateJoint(def));
}

void F_PhysicsJointRopeCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_rope_distance_create", self, other, args, bodies) || !FiniteArgs(args, 2, 5))
        return;
    const float maxLength = Arg_GetFloat(args, 6) * bodies.world->Scale();
    b2DistanceJointDef def;
    def.bodyA = bodies.a;
    def.bodyB = bodies.b;
    // Initialize would take the length from the anchors, so they are converted to body space by
    // hand and the length comes from the script.
    def.localAnchorA = bodies.a->GetLocalPoint(bodies.Point(args, 2));
    def.localAnchorB = bodies.b->GetLocalPoint(bodies.Point(args, 4));
    // With a minimum of 0 and no stiffness, the bodies move freely until the rope is taut: 200
    // pixels at a scale of 0.1 allow a distance of up to 20.
    def.length = maxLength;
    def.minLength = 0.0f;
    def.maxLength = maxLength;
    def.stiffness = 0.0f;
    def.collideConnected = Arg_GetBool(args, 7);
    CPhysicsJoint* joint = bodies.world->CreateJoint(def);
    // Distance joints use the same Box2D type, so this flag tells the two apart.
    if (joint != nullptr)
        joint->m_rope = true;
    Finish(result, joint);
}

void F_PhysicsJointRevoluteCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    // Argument 6 is a flag, so the numbers are checked in two ranges, 2 to 5 and 7 to 8.
    if (!FindBodies("physics_joint_revolute_create", self, other, args, bodies) || !FiniteArgs(args, 2, 4) ||
        !FiniteArgs(args, 7, 2))
        return;
    b2RevoluteJointDef def;
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2));
    // The limits are converted from degrees, 90 becoming about 1.571, while the motor speed below
    // is passed on as given.
    def.lowerAngle = Arg_GetFloat(args, 4) * kToRadians;
    def.upperAngle = Arg_GetFloat(args, 5) * kToRadians;
    def.enableLimit = Arg_GetBool(args, 6);
    def.maxMotorTorque = Arg_GetFloat(args, 7);
    def.motorSpeed = Arg_GetFloat(args, 8);
    def.enableMotor = Arg_GetBool(args, 9);
    def.collideConnected = Arg_GetBool(args, 10);
    // The order is checked even when the limit is switched off; a range of 90 to 45 makes no
    // joint.
    if (Physics_Check(def.lowerAngle <= def.upperAngle, L"lower <= upper"))
        Finish(result, bodies.world->CreateJoint(def));
}

void F_PhysicsJointPrismaticCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_prismatic_create", self, other, args, bodies) || !FiniteArgs(args, 2, 6) ||
        !FiniteArgs(args, 9, 2))
        return;
    const float scale = bodies.world->Scale();
    b2PrismaticJointDef def;
    // Arguments 4 and 5 give only the direction of the axis, so they are not scaled like the
    // anchor.
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2), b2Vec2(Arg_GetFloat(args, 4), Arg_GetFloat(args, 5)));
    def.lowerTranslation = Arg_GetFloat(args, 6) * scale;
    def.upperTranslation = Arg_GetFloat(args, 7) * scale;
    def.enableLimit = Arg_GetBool(args, 8);
    def.maxMotorForce = Arg_GetFloat(args, 9);
    def.motorSpeed = Arg_GetFloat(args, 10);
    def.enableMotor = Arg_GetBool(args, 11);
    def.collideConnected = Arg_GetBool(args, 12);
    if (Physics_Check(def.lowerTranslation <= def.upperTranslation, L"lower <= upper"))
        Finish(result, bodies.world->CreateJoint(def));
}

void F_PhysicsJointPulleyCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_pulley_create", self, other, args, bodies) || !FiniteArgs(args, 2, 9))
        return;
    const float ratio = Arg_GetFloat(args, 10);
    // Box2D asserts that the ratio is above its epsilon, so a zero or negative one is turned away
    // first.
    if (!Physics_Check(ratio > FLT_EPSILON, L"ratio > b2_epsilon"))
        return;
    // The local anchors are metres in each body's own frame.
    const b2Vec2 anchorA = b2Mul(bodies.a->GetTransform(), b2Vec2(Arg_GetFloat(args, 6), Arg_GetFloat(args, 7)));
    const b2Vec2 anchorB = b2Mul(bodies.b->GetTransform(), b2Vec2(Arg_GetFloat(args, 8), Arg_GetFloat(args, 9)));
    b2PulleyJointDef def;
    // Initialize wants all four anchors in world space and records the present rope lengths. Box2D
    // then keeps length A plus ratio times length B constant: at a ratio of 2, B shortening by 1
    // lets A grow by 2.
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2), bodies.Point(args, 4), anchorA, anchorB, ratio);
    def.collideConnected = Arg_GetBool(args, 11);
    Finish(result, bodies.world->CreateJoint(def));
}

void F_PhysicsJointWheelCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_wheel_create", self, other, args, bodies) || !FiniteArgs(args, 2, 4) ||
        !FiniteArgs(args, 7, 4))
        return;
    b2WheelJointDef def;
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2), b2Vec2(Arg_GetFloat(args, 4), Arg_GetFloat(args, 5)));
    def.enableMotor = Arg_GetBool(args, 6);
    def.maxMotorTorque = Arg_GetFloat(args, 7);
    def.motorSpeed = Arg_GetFloat(args, 8);
    def.collideConnected = Arg_GetBool(args, 11);
    CPhysicsJoint* joint = bodies.world->CreateJoint(def);
    if (joint != nullptr)
        joint->SetSpring(Arg_GetFloat(args, 9), Arg_GetFloat(args, 10));
    Finish(result, joint);
}

void F_PhysicsJointGearCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_gear_create", self, other, args, bodies))
        return;
    CPhysicsJoint* joint1 = JointArg(args, 2);
    CPhysicsJoint* joint2 = joint1 != nullptr ? JointArg(args, 3) : nullptr;
    if (joint2 == nullptr || !FiniteArgs(args, 4, 1))
        return;
    // The library's gear stops the process on any other kind of joint.
    if (!IsGearable(joint1) || !IsGearable(joint2) || joint1->World() != bodies.world ||
        joint2->World() != bodies.world)
        return;
    b2GearJointDef def;
    def.bodyA = bodies.a;
    def.bodyB = bodies.b;
    // The gear refers to these two joints for as long as it exists, keeping the first coordinate
    // plus ratio times the second constant.
    def.joint1 = joint1->Joint();
    def.joint2 = joint2->Joint();
    def.ratio = Arg_GetFloat(args, 4);
    def.collideConnected = false;
    Finish(result, bodies.world->CreateJoint(def));
}

void F_PhysicsJointWeldCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_weld_create", self, other, args, bodies) || !FiniteArgs(args, 2, 5))
        return;
    b2WeldJointDef def;
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2));
    // Initialize stores the bodies' present angle difference, so this must come after it to
    // replace that value. The sign is reversed: 90 degrees become about -1.571.
    def.referenceAngle = -Arg_GetFloat(args, 4) * kToRadians;
    def.collideConnected = Arg_GetBool(args, 7);
    CPhysicsJoint* joint = bodies.world->CreateJoint(def);
    if (joint != nullptr)
        joint->SetSpring(Arg_GetFloat(args, 5), Arg_GetFloat(args, 6));
    Finish(result, joint);
}

void F_PhysicsJointFrictionCreate(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, -1.0);
    JointBodies bodies;
    if (!FindBodies("physics_joint_friction_create", self, other, args, bodies) || !FiniteArgs(args, 2, 4))
        return;
    b2FrictionJointDef def;
    def.Initialize(bodies.a, bodies.b, bodies.Point(args, 2));
    def.maxForce = Arg_GetFloat(args, 4);
    def.maxTorque = Arg_GetFloat(args, 5);
    def.collideConnected = Arg_GetBool(args, 6);
    // Zero is accepted for either limit; a negative one makes no joint.
    if (Physics_Check(def.maxForce >= 0.0f && def.maxTorque >= 0.0f, L"maxForce >= 0.0f && maxTorque >= 0.0f"))
        Finish(result, bodies.world->CreateJoint(def));
}

void F_PhysicsJointDelete(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Without a world there is nothing to delete, and the call ends without a report.
    if (CPhysicsWorld* world = Physics_CurrentWorld())
        world->DeleteJoint(Arg_GetInt32(args, 0));
}

void F_PhysicsJointEnableMotor(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CPhysicsJoint* joint = JointArg(args, 0))
        joint->EnableMotor(Arg_GetBool(args, 1));
}

void F_PhysicsJointGetValue(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The -1 stays when the joint is unknown, so a script cannot tell that from a real value of
    // -1.
    RValue_FromReal(&result, -1.0);
    if (CPhysicsJoint* joint = JointArg(args, 0))
        RValue_FromReal(&result, joint->GetValue(Arg_GetInt32(args, 1)));
}

void F_PhysicsJointSetValue(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Argument 1 selects the value and argument 2 carries it; no scaling happens here, so units
    // are left to the joint.
    if (CPhysicsJoint* joint = JointArg(args, 0))
        joint->SetValue(Arg_GetInt32(args, 1), Arg_GetFloat(args, 2));
}

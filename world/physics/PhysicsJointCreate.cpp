// CPhysicsWorld's part in the joint table: creation and deletion of the
// library joints.
#include "world/physics/CPhysicsJoint.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"

#include <box2d/b2_body.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_joint.h>

CPhysicsJoint* CPhysicsWorld::CreateJoint(const b2JointDef& definition)
{
    b2World* world = m_world.get();
    if (!Physics_Check(definition.bodyA != definition.bodyB, L"def->bodyA != def->bodyB"))
        return nullptr;
    // Both bodies must be in this very world, so two that share some other world are refused as
    // well.
    if (!Physics_Check(definition.bodyA->GetWorld() == world && definition.bodyB->GetWorld() == world,
                       L"def->bodyA->GetWorld() == def->bodyB->GetWorld()"))
        return nullptr;
    return PhysicsJoint_Add(this, world->CreateJoint(&definition));
}

bool CPhysicsWorld::DeleteJoint(int32_t id)
{
    CPhysicsJoint* joint = PhysicsJoint_Find(id);
    // The id lookup is not limited to this world, so the owner is compared before anything is
    // deleted.
    if (joint == nullptr || joint->World() != this)
        return false;
    DeleteJoint(joint->Joint());
    return true;
}

void CPhysicsWorld::DeleteJoint(b2Joint* joint)
{
    // A gear joint keeps pointers to the revolute or prismatic joints it couples, so it must go
    // before either of them.
    if (joint->GetType() == e_revoluteJoint || joint->GetType() == e_prismaticJoint) {
        for (b2Joint* j = m_world->GetJointList(); j != nullptr;) {
            // Deleting j frees it, so its successor is read beforehand. The recursion removes just
            // that gear, which leaves next intact.
            b2Joint* next = j->GetNext();
            auto* gear = j->GetType() == e_gearJoint ? static_cast<b2GearJoint*>(j) : nullptr;
            if (gear != nullptr && (gear->GetJoint1() == joint || gear->GetJoint2() == joint))
                DeleteJoint(j);
            j = next;
        }
    }
    // The table entry is found by the joint's address, so it is removed while the joint still
    // exists.
    if (CPhysicsJoint* entry = PhysicsJoint_FindByJoint(joint))
        PhysicsJoint_Remove(entry->Id());
    m_world->DestroyJoint(joint);
}

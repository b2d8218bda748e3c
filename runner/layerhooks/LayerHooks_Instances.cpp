/*
 * Gives lower layers access to room instance lists, object records, instance teardown and
 * collector roots. The adapters in the unnamed namespace turn members of CObject and CInstance
 * into plain functions that fit a hook table, while the two mark visitors pass internal instances
 * to the collector. The tables are filled by field name, so a wrong pairing is easy to spot.
 */
#include "runner/layerhooks/LayerHooks_Instances.h"

#include "graphics/drawing/SpriteReplaced.h"
#include "net/debugger/Debug_InternalInstance.h"
#include "runtime/gc/GC_RootVisitors.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTeardown.h"
#include "runtime/objects/InstanceWalk.h"
#include "world/instances/InstanceObject.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/rooms/Room_InstanceList.h"
#include "world/rooms/Room_InstanceWalk.h"
#include "world/rooms/Runner_InternalInstances.h"

namespace {

const InstanceList* ObjectInstances(const CObject* object)
{
    return &object->m_instancesRecursive;
}

// An object counts as its own kind: its index is compared before IsDescendantOf is asked. A null
// object gives false.
bool ObjectIsA(const CObject* object, int32_t index)
{
    return object != nullptr && (object->m_index == index || object->IsDescendantOf(index));
}

// Follows the parent pointers, starting with the object itself. For object 7 with parent 3 and no
// grandparent, index 3 fails on the first pass and matches on the second, while index 9 runs off
// the end and gives false.
bool ObjectLineageHas(const CObject* object, int32_t index)
{
    for (; object != nullptr; object = object->m_pParent)
        if (object->m_index == index)
            return true;
    return false;
}

// A null object gives a null name, so callers must be ready for one.
const char* ObjectRecordName(const CObject* object)
{
    return object != nullptr ? object->m_pName : nullptr;
}

bool ObjectManaged(const CObject* object)
{
    return object != nullptr && (object->m_flags & OBJECT_MANAGED) != 0;
}

void ReleaseSkeleton(CInstance* instance)
{
    instance->ReleaseSkeletonAnimation();
}

void MarkInternalInstances(GC_RootMark mark)
{
    // Sized for the maximum and zero-filled; the loop marks just the first count entries, so the
    // count must stay within RUNNER_INTERNAL_INSTANCE_MAX.
    ZqObjectBase* internal[RUNNER_INTERNAL_INSTANCE_MAX] = {};
    const int32_t count = Runner_InternalInstances(internal);
    for (int32_t i = 0; i < count; ++i)
        mark(internal[i]);
}

void MarkDebugInstance(GC_RootMark mark)
{
    // There may be no such instance, and then nothing is marked.
    if (ZqObjectBase* debug = Debug_InternalInstance())
        mark(debug);
}

} // namespace

void LayerHooks_Instances()
{
    HookTable<InstanceWalk>::Install({
        .hasCurrentRoom = Room_HasCurrent,
        .activeHead = Room_ActiveHead,
        .activeNext = Room_ActiveNext,
        .inactiveHead = Room_InactiveHead,
        .inactiveNext = Room_InactiveNext,
        .forEachInstance = Room_ForEachInstance,
        .objectChangeCount = ObjectChange_Count,
        .objectChangeAt = ObjectChange_At,
        .objectInstances = ObjectInstances,
        .objectIsA = ObjectIsA,
        .objectLineageHas = ObjectLineageHas,
        .objectName = Object_Name,
        .objectRecordName = ObjectRecordName,
        .objectManaged = ObjectManaged,
    });
    HookTable<InstanceTeardown>::Install({
        .releaseSkeleton = ReleaseSkeleton,
        .setObjectIndex = Instance_SetObjectIndex,
        .collisionTreeRemove = CollisionTree_RemoveInstance,
        .destroyPhysicsBody = Instance_DestroyPhysicsBody,
    });
    // The collector pushes them in this order.
    GC_AddRootVisitor(MarkInternalInstances);
    GC_AddRootVisitor(MarkDebugInstance);
    // A replaced sprite can alter the bounds of an instance that shows it, hence the collision
    // dirty mark.
    HookTable<SpriteReplaced>::Install({.instanceChanged = Instance_MarkCollisionDirty});
}

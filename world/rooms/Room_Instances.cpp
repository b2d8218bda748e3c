#include "base/console/ReportError.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "runtime/rollback/Run_Rollback.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Room_Table.h"

#include <vector>

namespace {

constexpr uint32_t kDead = INSTANCE_DELETED;

// Unless the object has collision events or is queried itself, an ancestor
// with either makes it collision-queried.
void MarkCollisionInterest(CObject* object)
{
    constexpr uint32_t kInterest = OBJECT_HAS_COLLISION_EVENTS | OBJECT_COLLISION_QUERIED;
    if (object == nullptr || (object->m_flags & kInterest) != 0)
        return;
    for (const CObject* parent = object->m_pParent; parent != nullptr; parent = parent->m_pParent) {
        if ((parent->m_flags & kInterest) != 0) {
            object->MarkCollisionQueried();
            return;
        }
    }
}

// The id, object lists and object's settings of a new instance.
CInstance* Construct(float x, float y, int32_t object)
{
    auto* instance = new CInstance(x, y, Room_NextInstanceId(), object, false);
    Instance_SetObjectIndex(instance, object, true);
    return instance;
}

// Instances of managed objects are made only while the rollback session
// allows changes to them; where the error comes back, creation goes on.
// Checked before the instance is built, so that an error thrown to a script
// leaves no half-made instance in its object's lists.
void CheckManagedCreation(const CObject* object)
{
    if ((object->m_flags & OBJECT_MANAGED) != 0 && g_RollbackSessionState.readOnlyDepth != 0)
        ReportError("Unable to create managed object during draw or destroy event and before the rollback start "
                    "event. %s",
                    g_RollbackSessionState.readOnlyReason);
}

// More removals than this at once rebuild the collision tree once instead
// of taking each entry out.
constexpr size_t kTreeRebuildRemovals = 250;

// Scratch list of the dead instances of one removal; kept between calls.
std::vector<CInstance*> s_dead;

// Destructions deferred under rollback are carried out once every peer has
// confirmed their frame; a room that ends takes them all up to its frame.
void FinishDeferredDestructions(const RoomInstanceList& active, bool atRoomEnd)
{
    if (Instance_DeferredDestructionCount() == 0)
        return;
    static std::vector<CInstance*> s_deferred;
    s_deferred.clear();
    for (CInstance* i = active.Head(); i != nullptr; i = active.Next(i))
        if ((i->m_instanceFlags & INSTANCE_EXCLUDED) != 0)
            s_deferred.push_back(i);
    if (s_deferred.empty())
        return;
    const int64_t limit = atRoomEnd ? Run_GetRollbackFrame() + 1 : Run_GetConfirmedFrame();
    Instance_FinishDeferredDestructions(s_deferred, limit);
}

// An instance that has left the room's lists: off its layer, out of the id
// map, the step's change lists, the collision tree and its object's lists.
// With the collector on, script values may still hold it: it is only
// unrooted and the collector frees it once nothing does.
void Release(CRoom* room, CInstance* instance)
{
    Instance_DestroyPhysicsBody(instance);
    room->RemoveInstanceFromLayer(instance);
    Instance_IdTable().Delete(instance->m_id, instance);
    Instance_Unlink(instance);
    if (g_GC.enabled)
        GC_RemoveFromRootContainer(instance);
    else
        delete instance;
}

void CollectDead(const RoomInstanceList& list)
{
    for (CInstance* instance = list.Head(); instance != nullptr; instance = list.Next(instance)) {
        if ((instance->m_instanceFlags & kDead) != 0)
            s_dead.push_back(instance);
    }
}

} // namespace

void CRoom::AddExistingInstance(CInstance* instance)
{
    if (instance == nullptr)
        return;
    m_active.Append(instance);
    Instance_IdTable().Insert(instance->m_id, instance);
    Layer_AddInstance(this, instance);
    MarkCollisionInterest(instance->m_pObject);
    Instance_MarkCollisionDirty(instance);
}

CInstance* CRoom::AddInstance(float x, float y, int32_t object)
{
    if (Object_Find(object) == nullptr)
        return nullptr;
    CInstance* instance = Construct(x, y, object);
    Instance_CreatePhysicsBody(instance, this);
    AddExistingInstance(instance);
    return instance;
}

CInstance* CRoom::CreateInstanceDepth(float x, float y, int32_t depth, int32_t object)
{
    const CObject* data = Object_Find(object);
    if (data == nullptr)
        return nullptr;
    CheckManagedCreation(data);
    CInstance* instance = Construct(x, y, object);
    instance->m_depth = static_cast<float>(depth);
    Instance_CreatePhysicsBody(instance, this);
    AddExistingInstance(instance);
    return instance;
}

CInstance* CRoom::CreateLayerInstance(float x, float y, CLayer* layer, int32_t object)
{
    const CObject* data = layer != nullptr ? Object_Find(object) : nullptr;
    if (data == nullptr)
        return nullptr;
    CheckManagedCreation(data);
    CInstance* instance = Construct(x, y, object);
    instance->m_depth = static_cast<float>(layer->depth);
    Instance_CreatePhysicsBody(instance, this);
    m_active.Append(instance);
    Instance_IdTable().Insert(instance->m_id, instance);
    Layer_AddInstanceToLayer(this, layer, instance);
    MarkCollisionInterest(instance->m_pObject);
    Instance_MarkCollisionDirty(instance);
    return instance;
}

// Destruction deferred by rollback waits for rollback sessions; without
// one nothing is ever deferred.
void CRoom::RemoveDeadInstances(bool atRoomEnd)
{
    FinishDeferredDestructions(m_active, atRoomEnd);
    s_dead.clear();
    CollectDead(m_active);
    CollectDead(m_inactive);
    const bool rebuildTree = s_dead.size() > kTreeRebuildRemovals;
    if (rebuildTree) {
        delete g_pCollisionTree;
        g_pCollisionTree = nullptr;
    }
    for (CInstance* instance : s_dead) {
        UnlinkInstance(instance);
        Release(this, instance);
    }
    s_dead.clear();
    if (rebuildTree)
        CollisionTree_Rebuild(false);
}

void CRoom::RemoveInstance(CInstance* instance, bool dropRoot)
{
    if (instance == nullptr || (!m_active.Contains(instance) && !m_inactive.Contains(instance)))
        return;
    if (!dropRoot) {
        DetachInstance(instance);
        return;
    }
    UnlinkInstance(instance);
    Release(this, instance);
}

void CRoom::DetachInstance(CInstance* instance)
{
    RemoveInstanceFromLayer(instance);
    Instance_IdTable().Delete(instance->m_id, instance);
    UnlinkInstance(instance);
    CollisionTree_RemoveInstance(instance);
}

void CRoom::UnlinkInstance(CInstance* instance)
{
    if (!m_active.Remove(instance))
        m_inactive.Remove(instance);
}

void CRoom::UpdateActiveLists()
{
    CInstance* next = nullptr;
    for (CInstance* instance = m_inactive.Head(); instance != nullptr; instance = next) {
        next = m_inactive.Next(instance);
        if ((instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0)
            continue;
        m_inactive.Remove(instance);
        m_active.Append(instance);
        instance->m_instanceFlags &= ~INSTANCE_ACTIVATION_PENDING;
        if (instance->m_pObject != nullptr)
            instance->m_pObject->AddInstance(instance);
        Layer_RepositionInstance(this, instance);
    }
    for (CInstance* instance = m_active.Head(); instance != nullptr; instance = next) {
        next = m_active.Next(instance);
        if ((instance->m_instanceFlags & INSTANCE_DEACTIVATED) == 0)
            continue;
        m_active.Remove(instance);
        m_inactive.Append(instance);
        instance->m_instanceFlags |= INSTANCE_ACTIVATION_PENDING;
        if (instance->m_pObject != nullptr)
            instance->m_pObject->RemoveInstance(instance);
        Layer_RepositionInstance(this, instance);
    }
}

void CRoom::FreeActiveInstances()
{
    while (CInstance* instance = m_active.Head()) {
        m_active.Remove(instance);
        Release(this, instance);
    }
}

void CRoom::FreeInactiveInstances()
{
    while (CInstance* instance = m_inactive.Head()) {
        m_inactive.Remove(instance);
        Release(this, instance);
    }
}

void CRoom::ScrollBackgrounds()
{
    for (RoomBackground* background : m_pBackgrounds) {
        background->x += background->hspeed;
        background->y += background->vspeed;
    }
}

/*
 * Decides how a collision query finds its candidates and supplies the checks that the searches
 * share. CollisionTree_PrepareQuery picks none, scan or tree for a filter, and enters the
 * instances concerned the first time an object is queried through the tree. Object flags and
 * g_CollisionQueryAllObjects remember what has been entered, so later queries skip that work.
 * During the search, the skip and filter checks reject candidates and Collision_RecordHit says
 * whether to go on.
 */
#include "world/objects/Run_CommandQuery.h"

#include "graphics/sprites/MaskSprite.h"
#include "runtime/code/RValue.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "runtime/datastructures/Support_DsList.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"

namespace
{
// Either flag makes the code below treat an object's instances as already entered, so it does not
// insert them again.
constexpr uint32_t kObjectTakesPart = OBJECT_HAS_COLLISION_EVENTS | OBJECT_COLLISION_QUERIED;

bool HasMask(const CInstance* instance)
{
    return MaskSprite_Find(Instance_MaskSpriteIndex(instance)) != nullptr;
}

// Enters the listed instances that the exclusion mask lets in (for all
// objects only those with a mask or sprite), their boxes brought up to date
// first.
void InsertInstances(const InstanceList& list, bool maskedOnly)
{
    for (InstanceListNode* n = list.oldest; n != nullptr; n = n->newer)
    {
        CInstance* i = n->instance;
        if (i == nullptr || (i->m_instanceFlags & g_CollisionTreeExcludeMask) != 0 || (maskedOnly && !HasMask(i)) ||
            i->m_pObject == nullptr || (i->m_pObject->m_flags & OBJECT_TREE_ALLOWED) == 0)
            continue;
        if ((i->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
            Compute_BoundingBox(i, false);
        CollisionTree_InsertInstance(i);
    }
}

void EnterAllObjects()
{
    g_CollisionQueryAllObjects = true;
    for (int32_t index = 0; index < Object_Count(); ++index)
    {
        CObject* object = Object_Find(index);
        if (object == nullptr || (object->m_flags & kObjectTakesPart) != 0)
            continue;
        // Marked even when it has no instances yet, so a later query for this object does not
        // enter it a second time.
        object->m_flags |= OBJECT_COLLISION_QUERIED;
        if (object->m_instances.count > 0)
            InsertInstances(object->m_instances, true);
    }
}
} // namespace

bool Collision_IsInstance(const ZqObjectBase* object)
{
    return object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE;
}

bool Collision_RecordHit(CDS_List* list, CInstance* instance, CInstance** hit)
{
    // Without a list, false ends the search at this hit. With one, *hit stays untouched, which is
    // why such queries return null.
    if (list == nullptr)
    {
        *hit = instance;
        return false;
    }
    RValue value{};
    value.ptr = instance;
    value.flags = 0;
    value.kind = VALUE_PTR;
    list->Add(&value);
    return true;
}

bool Collision_SkipCandidate(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_GONE_FOR_TREE) != 0 || !Collision_IsInstance(instance);
}

bool Collision_FilterMatches(const CInstance* instance, int32_t filter)
{
    if (filter == COLLISION_FILTER_ALL)
        return true;
    // From this value up a filter is an instance id; below it, an object index that also matches
    // descendants.
    if (filter >= COLLISION_FILTER_FIRST_ID)
        return instance->m_id == filter;
    const CObject* object = instance->m_pObject;
    return object != nullptr && (object->m_index == filter || object->IsDescendantOf(filter));
}

int32_t CollisionTree_PrepareQuery(int32_t filter, CObject** outObject)
{
    *outObject = nullptr;
    if (filter >= COLLISION_FILTER_FIRST_ID)
        return COLLISION_QUERY_SCAN;
    if (filter == COLLISION_FILTER_ALL)
    {
        if (!g_CollisionQueryAllObjects)
        {
            CollisionTree_Get();
            EnterAllObjects();
        }
        return COLLISION_QUERY_TREE;
    }
    CObject* object = Object_Find(filter);
    *outObject = object;
    // Comes before the empty check, so a managed object is scanned while rollback runs, even if
    // its instance count is 0.
    if (object != nullptr && (object->m_flags & OBJECT_MANAGED) != 0 && g_RollbackSessionState.running != 0)
        return COLLISION_QUERY_SCAN;
    if (object == nullptr || object->m_instancesRecursive.count == 0)
        return COLLISION_QUERY_NONE;
    // Returning here leaves the object unmarked, so its instances are entered by the first query
    // that finds the count at the threshold or above.
    if (object->m_instancesRecursive.count < COLLISION_TREE_SCAN_THRESHOLD)
        return COLLISION_QUERY_SCAN;
    if ((object->m_flags & kObjectTakesPart) != 0 || g_CollisionQueryAllObjects)
        return COLLISION_QUERY_TREE;
    CollisionTree_Get();
    object->MarkCollisionQueried();
    // Takes in descendants' instances too, since the filter matches them, and unlike the
    // all-objects case does not ask for a mask.
    InsertInstances(object->m_instancesRecursive, false);
    return COLLISION_QUERY_TREE;
}

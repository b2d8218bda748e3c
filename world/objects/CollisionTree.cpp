/*
 * Keeps instance boxes in one global R-tree, beside two linked lists: boxes waiting to be
 * recomputed, and candidates for the next collision pass. Marking an instance dirty puts it on the
 * lists, and the flush recomputes its box and moves its entry. The rectangle an entry was inserted
 * with is kept on the instance, because removal searches by it. Reset and rebuild discard the
 * whole tree, and a rebuild then refills it from the current room's active instances.
 */
#include "world/objects/CollisionTree.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cassert>
#include <utility>

CollisionRTree* g_pCollisionTree = nullptr;
bool g_CollisionQueryAllObjects = false;
// Instances with one of these flags are passed over by the direct insertion in
// CollisionTree_Rebuild.
uint32_t g_CollisionTreeExcludeMask = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_IN_COLLISION_TREE |
                                      INSTANCE_EXCLUDED;
// An empty list is a head linked to itself, so inserting needs no null checks.
InstanceLinkList g_CollisionDirtyList = {{&g_CollisionDirtyList.head, &g_CollisionDirtyList.head, nullptr}};
InstanceLinkList g_CollisionCandidateList = {{&g_CollisionCandidateList.head, &g_CollisionCandidateList.head, nullptr}};

namespace
{
// Both lists put a (re)inserted instance at the head.
void PushFront(InstanceLinkList* list, InstanceLink* link)
{
    // Unlinking first keeps an instance in the list at most once; adding it again just moves it to
    // the front.
    InstanceLink_Unlink(link);
    link->prev = &list->head;
    link->next = list->head.next;
    list->head.next->prev = link;
    list->head.next = link;
}

void EmptyList(InstanceLinkList* list)
{
    while (list->head.next != &list->head)
        InstanceLink_Unlink(list->head.next);
}

bool ObjectKeepsEntries(const CObject* object)
{
    return (object->m_flags & (OBJECT_HAS_COLLISION_EVENTS | OBJECT_COLLISION_QUERIED)) != 0;
}

bool IsSolid(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_SOLID) != 0;
}

void NewTree()
{
    // Instances may still carry INSTANCE_IN_COLLISION_TREE after this: the rebuild clears it for
    // the room's instances, and RemoveEntry copes with an entry that is not found.
    delete g_pCollisionTree;
    g_pCollisionTree = new CollisionRTree(COLLISION_TREE_BLOCK_NODES);
}

// Nine-slice edges from UnturnedBox may arrive unsorted, while a tree rectangle needs its minimum
// no greater than its maximum.
CollisionRTree::Rect SortedRect(float left, float top, float right, float bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return CollisionRTree::Rect{{left, top}, {right, bottom}};
}

// The entry is looked up under the rectangle it was inserted with, so the
// search follows one path down. When it is not there, either the tree was
// replaced since (it holds no entry of the instance) or the kept rectangle
// went stale: a search of every branch takes such an entry out, so that no
// pointer to the instance stays behind.
void RemoveEntry(CInstance* instance)
{
    // The box fields cannot be used here, as they may already hold the new box.
    const float* r = instance->m_collisionTreeRect;
    if (g_pCollisionTree->Remove(CollisionRTree::Rect{{r[0], r[1]}, {r[2], r[3]}}, instance))
        return;
    [[maybe_unused]] const bool stale = g_pCollisionTree->RemoveAnywhere(instance);
    assert(!stale && "a collision tree entry stood outside its kept rectangle");
}
} // namespace

CollisionRTree* CollisionTree_Get()
{
    if (g_pCollisionTree == nullptr)
        NewTree();
    return g_pCollisionTree;
}

CollisionRTree::Rect CollisionTree_InstanceRect(const CInstance* instance)
{
    return SortedRect(instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom);
}

bool Instance_IsCollisionRelevant(const CInstance* instance)
{
    const CObject* object = instance->m_pObject;
    if (object == nullptr || (object->m_flags & OBJECT_TREE_ALLOWED) == 0)
        return false;
    // An instance that is not solid, and whose object has no collision events and was never
    // queried, stays out of the tree unless g_CollisionQueryAllObjects is set.
    if (!g_CollisionQueryAllObjects && !ObjectKeepsEntries(object) && !IsSolid(instance))
        return false;
    // During a rollback session managed instances stay out; the collision pass tests them through
    // the object pairs instead.
    return g_RollbackSessionState.running == 0 || (instance->m_instanceFlags & INSTANCE_MANAGED) == 0;
}

// The box is not recomputed here, so several moves before a flush cost one recomputation.
void Instance_MarkCollisionDirty(CInstance* instance)
{
    const CObject* object = instance->m_pObject;
    if (object == nullptr || (!ObjectKeepsEntries(object) && !IsSolid(instance)))
        return;
    PushFront(&g_CollisionDirtyList, &instance->m_links[INSTANCE_LINK_DIRTY_BOX]);
    Instance_AddToCandidates(instance);
}

void Instance_AddToCandidates(CInstance* instance)
{
    const CObject* object = instance->m_pObject;
    // A solid instance whose object has no collision events can have a tree entry, but does not
    // search for others.
    if (object != nullptr && (object->m_flags & OBJECT_HAS_COLLISION_EVENTS) != 0)
        PushFront(&g_CollisionCandidateList, &instance->m_links[INSTANCE_LINK_COLLISION_EVENTS]);
}

void Instance_UpdateCollisionTreeEntry(CInstance* instance)
{
    const bool inTree = (instance->m_instanceFlags & INSTANCE_IN_COLLISION_TREE) != 0;
    // A gone instance gets no new entry, though one that still has an entry goes on to the next
    // test.
    if (!inTree && (instance->m_instanceFlags & INSTANCE_GONE_FOR_TREE) != 0)
        return;
    if (!Instance_IsCollisionRelevant(instance))
        return;
    CollisionTree_Get();
    // An entry is found by its rectangle, so a changed box means taking the old entry out and
    // inserting anew.
    if (inTree)
        RemoveEntry(instance);
    CollisionTree_InsertInstance(instance);
}

void CollisionTree_InsertInstance(CInstance* instance)
{
    const CollisionRTree::Rect r = CollisionTree_InstanceRect(instance);
    CollisionTree_Get()->Insert(r.min, r.max, instance);
    // These must be the very values passed to Insert. An existing entry has to be removed
    // beforehand: inserting over it would overwrite the one record of where it stands.
    float* kept = instance->m_collisionTreeRect;
    kept[0] = r.min[0];
    kept[1] = r.min[1];
    kept[2] = r.max[0];
    kept[3] = r.max[1];
    instance->m_instanceFlags |= INSTANCE_IN_COLLISION_TREE;
}

void CollisionTree_AddInstance(CInstance* instance)
{
    CollisionTree_Get();
    // The insertion happens inside this call, so an instance without a mask or not relevant to
    // collisions gets no entry.
    Compute_BoundingBox(instance, true);
    Instance_AddToCandidates(instance);
}

// The tree and both lists hold plain pointers, so this has to run before an instance is freed. The
// links come off even when there is no tree entry.
void CollisionTree_RemoveInstance(CInstance* instance)
{
    if (g_pCollisionTree != nullptr && (instance->m_instanceFlags & INSTANCE_IN_COLLISION_TREE) != 0)
    {
        RemoveEntry(instance);
        instance->m_instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
    }
    InstanceLink_Unlink(&instance->m_links[INSTANCE_LINK_DIRTY_BOX]);
    InstanceLink_Unlink(&instance->m_links[INSTANCE_LINK_COLLISION_EVENTS]);
}

void CollisionTree_FlushDirty()
{
    InstanceLink* head = &g_CollisionDirtyList.head;
    while (head->next != head)
    {
        InstanceLink* link = head->next;
        CInstance* instance = link->instance;
        if ((instance->m_instanceFlags & INSTANCE_GONE_FOR_TREE) == 0) {
            // A posed skeleton takes precedence over the mask. Instance_SkeletonBox does not touch
            // the tree, so the entry is updated by hand, while Compute_BoundingBox does both.
            if (Instance_SkeletonBox(instance))
                Instance_UpdateCollisionTreeEntry(instance);
            else
                Compute_BoundingBox(instance, true);
        }
        InstanceLink_Unlink(link);
    }
}

void CollisionTree_EmptyCandidates()
{
    EmptyList(&g_CollisionCandidateList);
}

void CollisionTree_Reset()
{
    NewTree();
    EmptyList(&g_CollisionDirtyList);
    CollisionTree_EmptyCandidates();
}

void CollisionTree_Rebuild(bool resetObjectFlags)
{
    NewTree();
    CRoom* room = Run_CurrentRoom;
    // Without a room the tree stays empty, and neither flags nor lists are changed.
    if (room == nullptr)
        return;
    if (resetObjectFlags)
    {
        // This must precede the instance loop, where ObjectKeepsEntries reads the flag. An object
        // gets it back through MarkCollisionQueried.
        for (int32_t i = 0; i < Object_Count(); ++i)
        {
            if (CObject* object = Object_Find(i))
                object->m_flags &= ~OBJECT_COLLISION_QUERIED;
        }
    }
    for (CInstance* i = room->m_active.Head(); i != nullptr; i = room->m_active.Next(i))
    {
        // The tree flag belongs to the discarded tree. It is also part of the exclude mask, so an
        // instance that kept it would be passed over below.
        i->m_instanceFlags = (i->m_instanceFlags & ~INSTANCE_IN_COLLISION_TREE) | INSTANCE_BBOX_DIRTY;
        const CObject* object = i->m_pObject;
        if (object != nullptr && (ObjectKeepsEntries(object) || IsSolid(i)))
        {
            PushFront(&g_CollisionDirtyList, &i->m_links[INSTANCE_LINK_DIRTY_BOX]);
            Instance_AddToCandidates(i);
        }
        if ((i->m_instanceFlags & g_CollisionTreeExcludeMask) == 0 && object != nullptr &&
            (object->m_flags & OBJECT_TREE_ALLOWED) != 0)
            Compute_BoundingBox(i, true);
    }
    // Inactive instances have no entry in the new tree, so their flag must not claim one.
    for (CInstance* i = room->m_inactive.Head(); i != nullptr; i = room->m_inactive.Next(i))
        i->m_instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
}

void CollisionTree_ExcludeRollbackInstances()
{
    // The mask has to change before the rebuild, which reads it. Managed instances that reach the
    // tree through the dirty list instead are held back by Instance_IsCollisionRelevant while a
    // session runs.
    g_CollisionTreeExcludeMask |= INSTANCE_MANAGED;
    CollisionTree_Rebuild(true);
}

void CollisionTree_IncludeRollbackInstances()
{
    // Again the mask comes first, so that the rebuild takes managed instances in directly.
    g_CollisionTreeExcludeMask &= ~INSTANCE_MANAGED;
    CollisionTree_Rebuild(true);
}

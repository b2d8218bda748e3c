/*
 * Finds touching instances and raises their collision events in two phases. The candidates first
 * search the tree and the pairs are collected; events fire after that, so event code that moves or
 * removes instances cannot disturb a running search. A pass number stamped on each searched
 * instance keeps a pair from being collected from both ends. While a rollback session runs, pairs
 * with a managed object are then tested directly, without the tree.
 */
#include "world/objects/CollisionPass.h"

#include "graphics/sprites/MaskSprite.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "world/instances/InstanceImage.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionPairs.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/InstanceCollision.h"
#include "world/paths/Path_Follow.h"

#include <algorithm>
#include <vector>

int32_t g_CollisionPassNumber = 0;
CollisionPassStats g_CollisionPassStats;

namespace
{
struct CollisionPair
{
    CInstance* query;
    CInstance* found;
};

// Working arrays reused from pass to pass, so a steady game allocates
// nothing here.
std::vector<CollisionPair> s_pairs;
std::vector<CInstance*> s_keptAside;

struct SearchContext
{
    CInstance* query;
};

bool HasCollisionEvent(CInstance* self, const CInstance* other)
{
    return self->m_pObject != nullptr && self->m_pObject->GetEvent(EVENT_COLLISION, other->m_objectIndex) != nullptr;
}

bool CollectPair(CInstance* found, void* context)
{
    CInstance* query = static_cast<SearchContext*>(context)->query;
    ++g_CollisionPassStats.tests;
    // An instance stamped with this pass number has done its own search and met this pair there.
    // If A and B are both candidates, A's search collects the pair and B's search skips A.
    // Returning true lets the search go on.
    if (found == query || found->m_collisionPass == g_CollisionPassNumber)
        return true;
    // An event on one side is enough, since HandleTouchingPair fires both ways.
    if (HasCollisionEvent(query, found) || HasCollisionEvent(found, query))
    {
        // Capacity starts at 64 and doubles when full.
        if (s_pairs.size() == s_pairs.capacity())
            s_pairs.reserve(2 * std::max<size_t>(s_pairs.capacity(), 32));
        s_pairs.push_back({query, found});
    }
    return true;
}

// Precise masks with several frames may change shape without moving, so
// such instances stay candidates.
bool StaysCandidate(const CInstance* instance)
{
    if ((instance->m_instanceFlags & INSTANCE_PRECISE) == 0)
        return false;
    const MaskSprite* sprite = MaskSprite_Find(Instance_MaskSpriteIndex(instance));
    return sprite != nullptr && sprite->frameCount > 1;
}

void QueryCandidates()
{
    InstanceLink* head = &g_CollisionCandidateList.head;
    while (head->next != head)
    {
        InstanceLink* link = head->next;
        CInstance* c = link->instance;
        // Unlinking first is what moves the loop on, including for instances skipped below.
        InstanceLink_Unlink(link);
        if ((c->m_instanceFlags & INSTANCE_GONE_FOR_TREE) != 0)
            continue;
        const CollisionRTree::Rect r = CollisionTree_InstanceRect(c);
        SearchContext context{c};
        g_pCollisionTree->Search(r.min, r.max, CollectPair, &context);
        // Putting c back on the candidate list here would keep the loop from ending, so it waits
        // in s_keptAside until the list has been emptied.
        if (StaysCandidate(c))
            s_keptAside.push_back(c);
        c->m_collisionPass = g_CollisionPassNumber;
    }
}

bool IsSolid(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_SOLID) != 0;
}

void PutBack(CInstance* instance)
{
    // The path position goes back along with x and y; otherwise Instance_FollowPath in
    // HandleTouchingPair would carry on from the later position.
    Instance_SetPosition(instance, instance->m_xPrevious, instance->m_yPrevious);
    if (CPathAndTimeline* path = instance->m_pPathAndTimeline)
        path->pathPosition = path->pathPositionPrevious;
}

// Events both ways, solid instances back before them and again after
// moving by their speed when they still overlap.
void HandleTouchingPair(CInstance* a, CInstance* b, bool refreshAfter, CollisionEventFn fire)
{
    if (IsSolid(a) || IsSolid(b))
    {
        PutBack(a);
        PutBack(b);
    }
    fire(a, b, b->m_objectIndex);
    fire(b, a, a->m_objectIndex);
    // Solidity is read again because the events may have changed it.
    if (!IsSolid(a) && !IsSolid(b))
        return;
    Instance_FollowPath(a);
    Instance_FollowPath(b);
    // An instance without a path, with previous x 96 and hspeed 4, that ran into a wall at 100 is
    // back at 96 when the events run. If its event sets hspeed to 0 it stays there; if not, it
    // tries 100 again and returns to 96 when the two still overlap.
    Instance_SetPosition(a, a->m_x + a->m_hspeed, a->m_y + a->m_vspeed);
    Instance_SetPosition(b, b->m_x + b->m_hspeed, b->m_y + b->m_vspeed);
    if (Collision_Instance(a, b, refreshAfter))
    {
        PutBack(a);
        PutBack(b);
    }
}

void HandlePair(CInstance* c, CInstance* t, CollisionEventFn fire)
{
    // The search compared rectangles alone, and earlier events of this pass may have moved or
    // deactivated either instance, so both conditions are checked again now.
    if (!Collision_Instance(c, t, false))
        return;
    if (((c->m_instanceFlags | t->m_instanceFlags) & INSTANCE_DEACTIVATED) != 0)
        return;
    ++g_CollisionPassStats.collisions;
    // The found instance is queued for the next pass even if it did not move itself.
    Instance_AddToCandidates(t);
    HandleTouchingPair(c, t, false, fire);
}

bool GoneForPass(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_GONE_FOR_TREE) != 0;
}

// Every instance pair of two objects. An event that deletes either object
// frees its instance list: the walk ends there.
void ObjectPairInstances(CObject* a, CObject* b, CollisionEventFn fire)
{
    // The indexes are read up front because an event may free a or b. Comparing the table's answer
    // with the old pointer tells this without reading through it.
    const int32_t ia = a->m_index;
    const int32_t ib = b->m_index;
    for (InstanceListNode* na = a->m_instances.oldest; na != nullptr; na = na->newer) {
        for (InstanceListNode* nb = b->m_instances.oldest; nb != nullptr; nb = nb->newer) {
            if (GoneForPass(na->instance) || GoneForPass(nb->instance))
                continue;
            if (!Collision_Instance(na->instance, nb->instance, true))
                continue;
            HandleTouchingPair(na->instance, nb->instance, true, fire);
            if (Object_Find(ia) != a || Object_Find(ib) != b)
                return;
        }
    }
}

// Managed objects under rollback bypass the tree: every instance pair of
// the listed object pairs is tested.
void RollbackPairs(CollisionEventFn fire)
{
    // The loop holds iterators into the pair set, so an event fired here must not lead to
    // CreateColPairs or CollisionPairs_Clear.
    for (const uint64_t key : CollisionPairs_Keys())
    {
        // The narrowing cast keeps the lower half, the smaller index; the shift yields the larger.
        // The key of objects 3 and 7 gives a = 3 and b = 7.
        CObject* a = Object_Find(static_cast<int32_t>(static_cast<uint32_t>(key)));
        CObject* b = Object_Find(static_cast<int32_t>(key >> 32));
        if (a == nullptr || b == nullptr || ((a->m_flags | b->m_flags) & OBJECT_MANAGED) == 0)
            continue;
        ObjectPairInstances(a, b, fire);
    }
}
} // namespace

void CollisionPass_Run(CollisionEventFn fire)
{
    s_pairs.clear();
    s_keptAside.clear();
    if (g_pCollisionTree != nullptr)
    {
        // Boxes must be up to date in the tree before the search, or it would compare old
        // positions.
        CollisionTree_FlushDirty();
        QueryCandidates();
    }
    // Raised after the last search, so the stamps of this pass no longer match in the next one.
    ++g_CollisionPassNumber;
    g_CollisionPassStats = CollisionPassStats{};
    // The search took the candidates off already; without a tree they are
    // dropped all the same.
    CollisionTree_EmptyCandidates();
    // Has to follow the emptying above, which would otherwise drop these instances again.
    for (CInstance* kept : s_keptAside)
        Instance_AddToCandidates(kept);
    const size_t count = s_pairs.size();
    for (size_t i = 0; i < count; ++i)
        HandlePair(s_pairs[i].query, s_pairs[i].found, fire);
    if (g_RollbackSessionState.running != 0)
        RollbackPairs(fire);
}
